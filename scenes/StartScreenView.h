#pragma once
// The start screen "StartScreen": the title's three words, the second blue portal, play,
// rate, second rate, more-games and sound buttons, the quest button, the quest panel,
// the first-run tutorial and the all-solved window.
#include "engine/core/Engine.h"

namespace scenes {

void BuildStartScreen(engine::Engine& engine);

}  // namespace scenes
