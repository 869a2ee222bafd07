#pragma once
// How the play and booster screens show rewarded videos and leave for another scene:
// through the scene-level advert bridge (straight through the advertising service when the
// screen runs without one).
#include "engine/core/Engine.h"

#include <functional>
#include <string>

namespace game {

// A rewarded video under `placement`; `reward` runs once if it is watched to the end.
void ScreenShowReward(engine::Engine& engine, const std::string& placement, std::function<void()> reward);
// Leaves for `scene` behind an interstitial (the scene loads whether or not one shows).
void ScreenShowInterstitialAndLoadScene(engine::Engine& engine, const std::string& scene);

}  // namespace game
