/*
 * Holds the operation the engine returns and polls it each frame; its object is destroyed on a
 * null operation or once the load is done.
 */
#include "bootstrap/LoadSceneAsinc.h"

#include "engine/core/Log.h"

namespace game {

void LoadSceneAsinc::LoadScene(const std::string& scene) {
    _operation = GetEngine().LoadSceneAsync(scene);
    if (!_operation) {
        engine::Log::Errorf("[Scenes] scene \"{}\" cannot be loaded; the loader removes itself", scene);
        GetEngine().Destroy(gameObject());
    }
}

void LoadSceneAsinc::Update() {
    if (_operation && _operation->isDone) GetEngine().Destroy(gameObject());
}

}  // namespace game
