#pragma once
// The "Policy" scene: the first-launch privacy window over a dimmed sky. Accepting or
// declining moves on to "Splash"; a stored answer passes straight through.
#include "engine/core/Engine.h"

namespace scenes {

void BuildPolicyScene(engine::Engine& engine);

}  // namespace scenes
