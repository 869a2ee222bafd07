#pragma once
// Background scene loader: starts loading a scene and removes its own object once the
// load has finished. It lives in the scene being left, so it goes with that scene at the
// latest. Main thread only.
#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace game {

class LoadSceneAsinc : public engine::Component {
public:
    // Starts loading `scene`; an unknown scene is logged and the loader removes itself.
    void LoadScene(const std::string& scene);
    // Removes the loader's object once the load reports done.
    void Update() override;

    // The load under way, or null.
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return _operation; }

private:
    std::shared_ptr<engine::AsyncOperation> _operation;
};

}  // namespace game
