#pragma once
// The welcome-gift window asset, registered on the engine's addressable loader under
// "First Enter Gift Window".
#include "engine/core/Engine.h"

namespace scenes {

void RegisterGiftWindow(engine::Engine& engine);

}  // namespace scenes
