#pragma once
// The engine's demo scene "Demo": two buttons, a tap counter with a gauge and a clock text
// driven by a routine. It lets the driver and the window be tried without the game.
#include "engine/core/Engine.h"

namespace hosts {

void RegisterDemoScene(engine::Engine& engine);

}  // namespace hosts
