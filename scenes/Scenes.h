#pragma once
// Registers every scene of the game with the engine. Call once at launch, after
// game::InstallServices; the host then loads "Policy".
#include "engine/core/Engine.h"

namespace scenes {

void RegisterScenes(engine::Engine& engine);

}  // namespace scenes
