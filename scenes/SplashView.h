#pragma once
// The splash screen's look: night-sky background, the two portals, the game's title in
// the active language and a turning loading ring. Behaviour lives in the splash component.
#include "engine/core/Engine.h"

namespace scenes {

// Registers the painted pictures the splash uses (once per engine).
void RegisterSplashPictures(engine::Engine& engine);
// Builds the splash canvas under a new root object named "Canvas".
engine::GameObject& BuildSplashView(engine::Engine& engine);

}  // namespace scenes
