#pragma once
// The game's bridge to the advertising service for its screens: leaves a screen through
// an interstitial (the next scene loads once the advert has ended or was not shown),
// shows rewarded adverts, and shows the banner after every scene load but the splash and
// the privacy scene. One per process: the first bridge survives scene loads, later copies
// remove themselves. Main thread only; the advert callbacks arrive there too.
#include "contracts/IAdsService.h"
#include "engine/core/Engine.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

class Ads : public engine::Component {
public:
    // The live bridge, or absent.
    static engine::Ref<Ads> Instance;

    // The scene to load after the interstitial; every request replaces it.
    std::string nextScene = "Start";

    void Construct(std::shared_ptr<contracts::IAdsService> adsService);
    void Awake() override;
    void OnDestroy() override;

    // Leaves the current screen for `scene` through an interstitial: a loader object goes
    // under the scene's "Canvas" and loads `scene` when the advert ends or fails.
    void ShowInterstitialAndLoadScene(const std::string& scene);
    // Shows a rewarded advert; `reward` runs only when the reward was earned, and nothing
    // is called back when no advert can be shown.
    void ShowReward(const std::string& task, std::function<void()> reward);

    // The loader object of the latest request, or absent.
    const engine::Ref<engine::GameObject>& loader() const { return _go; }

private:
    void LoadScene();
    void OnSceneLoaded(const std::string& scene);

    std::shared_ptr<contracts::IAdsService> _adsService;
    engine::Ref<engine::GameObject> _go;
    engine::SubscriptionId _sceneLoaded = 0;
};

}  // namespace game
