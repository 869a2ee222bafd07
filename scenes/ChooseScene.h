#pragma once
// The charge booster scene "ChooseScreen": three boosters, the countdown to the maximum
// one, the offer window for the average one, and the play and back buttons.
#include "engine/core/Engine.h"

namespace scenes {

void BuildChooseScene(engine::Engine& engine);

}  // namespace scenes
