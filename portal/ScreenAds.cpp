/*
 * Both functions first hand the request to the Ads bridge if one exists, and otherwise resolve the
 * advertising service from the container. Either lookup may come back empty: a reward is then not
 * given, while a scene change still happens.
 */
#include "portal/ScreenAds.h"

#include "bootstrap/Ads.h"
#include "contracts/IAdsService.h"
#include "engine/core/Log.h"

namespace game {

void ScreenShowReward(engine::Engine& engine, const std::string& placement, std::function<void()> reward) {
    if (auto* bridge = Ads::Instance.get()) {
        bridge->ShowReward(placement, std::move(reward));
        return;
    }
    // A screen opened on its own (tests, tools) goes to the service directly.
    auto ads = engine.container().TryResolve<contracts::IAdsService>();
    auto rewarded = ads ? ads->GetRewarded() : nullptr;
    // The reward callback is dropped here without being run.
    if (!rewarded) {
        engine::Log::Warningf("no rewarded video for \"{}\": advertising is not set up", placement);
        return;
    }
    rewarded->ShowReward(placement, std::move(reward), {});
}

void ScreenShowInterstitialAndLoadScene(engine::Engine& engine, const std::string& scene) {
    if (auto* bridge = Ads::Instance.get()) {
        bridge->ShowInterstitialAndLoadScene(scene);
        return;
    }
    auto ads = engine.container().TryResolve<contracts::IAdsService>();
    auto interstitial = ads ? ads->GetCurrentInterstitial() : nullptr;
    // The scene name is captured by value because the callback may run after this function has
    // returned; the engine is held by reference and must outlive it.
    auto load = [&engine, scene] { engine.LoadSceneAsync(scene); };
    if (!interstitial) {
        load();
        return;
    }
    interstitial->ShowInterstitial(scene, load, load, false);
}

}  // namespace game
