#pragma once
// A window stored as a loadable asset: instantiating it builds the window's objects.
#include "engine/core/Engine.h"

#include <functional>

namespace entry_gift {

struct UITemplate {
    // Builds one instance under `parent` (a scene root when null) and returns its root.
    std::function<engine::GameObject&(engine::Engine&, engine::GameObject* parent)> Build;

    engine::GameObject& Instantiate(engine::Engine& engine, engine::GameObject* parent) const {
        // Wired before it wakes, as a scene build is.
        engine::Engine::BuildScope scope(engine);
        return Build(engine, parent);
    }
};

}  // namespace entry_gift
