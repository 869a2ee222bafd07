#pragma once
// Lets a callback that may outlive its owner (a network's pending load, a queued event)
// find out on the main thread whether the owner is still there.
#include "engine/core/Scheduler.h"

namespace ads {

using LifeToken = engine::LifeToken;

}  // namespace ads
