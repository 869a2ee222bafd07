#pragma once
// The play scene "Game" as far as the screens go: background, the two portals, the back
// button to the start screen (through the ad bridge) and the quest button.
#include "engine/core/Engine.h"

namespace scenes {

void BuildGame(engine::Engine& engine);

// A full-screen loading overlay with the turning icon, under `parent`.
engine::GameObject& AddLoadingWindow(engine::GameObject& parent);

}  // namespace scenes
