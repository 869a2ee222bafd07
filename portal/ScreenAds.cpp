#include "portal/ScreenAds.h"

#include "contracts/IAdsService.h"
#include "engine/core/Log.h"

namespace game {

void ScreenShowReward(engine::Engine& engine, const std::string& placement, std::function<void()> reward) {
    auto ads = engine.container().TryResolve<contracts::IAdsService>();
    auto rewarded = ads ? ads->GetRewarded() : nullptr;
    if (!rewarded) {
        engine::Log::Warningf("no rewarded video for \"{}\": advertising is not set up", placement);
        return;
    }
    rewarded->ShowReward(placement, std::move(reward), {});
}

void ScreenShowInterstitialAndLoadScene(engine::Engine& engine, const std::string& scene) {
    auto ads = engine.container().TryResolve<contracts::IAdsService>();
    auto interstitial = ads ? ads->GetCurrentInterstitial() : nullptr;
    auto load = [&engine, scene] { engine.LoadSceneAsync(scene); };
    if (!interstitial) {
        load();
        return;
    }
    interstitial->ShowInterstitial(scene, load, load, false);
}

}  // namespace game
