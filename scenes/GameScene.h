#pragma once
// What the screens that leave for another scene share: the loading overlay.
#include "engine/core/Engine.h"

namespace scenes {

// A full-screen loading overlay with the turning icon, under `parent`.
engine::GameObject& AddLoadingWindow(engine::GameObject& parent);

}  // namespace scenes
