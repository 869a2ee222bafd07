/*
 * Keeps one object alive across scenes to show the banner on scene loads and put an interstitial
 * before a scene change. Awake claims the shared Instance and subscribes to scene loads; without a
 * service from Construct, the ad calls log a warning and show nothing. A scene change creates its
 * loader object first, then starts the load from the ad's callbacks, or at once if there is no ad.
 */
#include "bootstrap/Ads.h"

#include "bootstrap/LoadSceneAsinc.h"

#include "engine/core/Log.h"

namespace game {

engine::Ref<Ads> Ads::Instance;

void Ads::Construct(std::shared_ptr<contracts::IAdsService> adsService) { _adsService = std::move(adsService); }

void Ads::Awake() {
    auto& engine = GetEngine();
    if (Instance && Instance.get() != this) {
        gameObject().SetActive(false);
        engine.Destroy(gameObject());
        return;
    }
    Instance = this;
    engine.DontDestroyOnLoad(gameObject());
    _sceneLoaded = engine.sceneLoaded.Subscribe([this](const std::string& scene) { OnSceneLoaded(scene); });
}

// A duplicate leaves Awake before subscribing, hence the test on the handle.
void Ads::OnDestroy() {
    if (_sceneLoaded) GetEngine().sceneLoaded.Unsubscribe(_sceneLoaded);
    _sceneLoaded = 0;
}

void Ads::OnSceneLoaded(const std::string& scene) {
    if (scene == "Splash" || scene == "Policy") return;
    auto banner = _adsService ? _adsService->GetBanner() : nullptr;
    if (!banner) {
        engine::Log::Warningf("[Ads] scene \"{}\" loaded before the banner exists; no banner shown", scene);
        return;
    }
    banner->ShowBanner();
}

void Ads::ShowInterstitialAndLoadScene(const std::string& scene) {
    auto& engine = GetEngine();
    // nextScene and _go are read when the load starts, not captured: ask for A, then B while A's
    // ad is up, and A's callback loads B on B's loader.
    nextScene = scene;
    auto* canvas = engine.Find("Canvas");
    if (!canvas) engine::Log::Warningf("[Ads] scene \"{}\" has no \"Canvas\"; the loader goes to the root", engine.activeScene());
    auto& go = engine.CreateObject("SceneLoader", canvas);
    go.AddComponent<LoadSceneAsinc>();
    _go = go;
    auto interstitial = _adsService ? _adsService->GetCurrentInterstitial() : nullptr;
    if (!interstitial) {
        // Advertising is not up yet: the screen change must not wait for it.
        engine::Log::Warning("[Ads] no interstitial block yet; loading straight away");
        LoadScene();
        return;
    }
    // The callbacks hold a Ref and do nothing once it yields null, as the ad may outlast this
    // object.
    engine::Ref<Ads> self(this);
    auto load = [self] {
        if (auto* ads = self.get()) ads->LoadScene();
    };
    // Both callbacks are the same; if both run, the operation() test in LoadScene stops the
    // second.
    interstitial->ShowInterstitial(scene, load, load, false);
}

void Ads::LoadScene() {
    auto* go = _go.get();
    auto* loader = go ? go->GetComponent<LoadSceneAsinc>() : nullptr;
    if (!loader) {
        // The screen that asked is gone already; its request went with it.
        engine::Log::Warningf("[Ads] the loader for \"{}\" is gone; nothing loaded", nextScene);
        return;
    }
    if (loader->operation()) return;  // already loading
    loader->LoadScene(nextScene);
}

void Ads::ShowReward(const std::string& task, std::function<void()> reward) {
    auto rewarded = _adsService ? _adsService->GetRewarded() : nullptr;
    // Without a block the reward callback is dropped, not run.
    if (!rewarded) {
        engine::Log::Warningf("[Ads] no rewarded block yet; \"{}\" not shown", task);
        return;
    }
    rewarded->ShowReward(task, std::move(reward), nullptr);
}

}  // namespace game
