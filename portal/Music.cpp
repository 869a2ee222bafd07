#include "portal/Music.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

engine::Ref<Music> Music::instance;

void Music::Awake() {
    auto& engine = GetEngine();
    if (instance && instance.get() != this) {
        // Deactivated at once so the copy's source stays silent until the destroy lands.
        gameObject().SetActive(false);
        engine.Destroy(gameObject());
        return;
    }
    instance = this;
    engine.DontDestroyOnLoad(gameObject());
    engine::Log::Info("[Sound] music object kept for the run");
}

}  // namespace game
