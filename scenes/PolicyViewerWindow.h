#pragma once
// The policy viewer window, opened over the current screen (the start screen's privacy
// button): the policy after a frame of "Loading...", a close control and the withdrawal,
// which forgets the acceptance and goes back to the policy scene.
#include "engine/core/Engine.h"

namespace scenes {

// Builds the viewer under the scene's "Canvas" (a scene root when there is none) and
// returns its root object, named "PolicyViewer".
engine::GameObject& OpenPolicyViewer(engine::Engine& engine);

}  // namespace scenes
