#pragma once
// The play scene "Game": the two portals with their objects, the finger bar, the battery,
// the offer windows and the figure-of-eight zones around the portals.
#include "engine/core/Engine.h"

namespace scenes {

void BuildPortalScene(engine::Engine& engine);

}  // namespace scenes
