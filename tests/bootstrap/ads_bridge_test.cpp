/*
 * Checks the bridge between the game's scenes and its adverts, together with the scene loader and
 * the turning load icon. A small world binds a recording advertising service and registers scenes
 * that each create their own bridge, so scene changes show which bridge survives and what it asks
 * for. Tests load a scene, call the bridge through its static instance, fire the callbacks the
 * fake has kept, and then run frames, since asynchronous loads and removals show only after a
 * frame.
 */
#include "bootstrap/ScreenFakes.h"

#include "bootstrap/Ads.h"
#include "bootstrap/LoadIcon.h"
#include "bootstrap/LoadSceneAsinc.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

// Scenes that each carry a canvas and an ad bridge, as every screen of the game does.
struct BridgeWorld {
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    engine::Engine engine;
    int built = 0;
    engine::Ref<engine::GameObject> lastBridge;  // the bridge object of the latest scene

    // The scene builders capture `this`, so the world must stay where it was built for as long as
    // scenes can be loaded.
    BridgeWorld() {
        engine.container().BindInstance<contracts::IAdsService>(ads);
        for (const char* name : {"Splash", "Policy", "StartScreen", "Game"})
            engine.RegisterScene(name, [this](engine::Engine& e) {
                ++built;
                e.CreateObject("Canvas").AddComponent<engine::Canvas>();
                auto& bridge = e.CreateObject("Ads");
                lastBridge = bridge;
                bridge.AddComponent<game::Ads>();
            });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    void Load(const std::string& scene) {
        // The load is only requested here; the frame that follows carries it out.
        engine.LoadSceneAsync(scene);
        Frames(1);
    }
};

}  // namespace

TEST(AdsBridgeTest, TheBannerIsShownAfterEveryLoadButTheSplashAndThePrivacyScene) {
    BridgeWorld w;
    w.engine.LoadSceneNow("Splash");
    EXPECT_EQ(w.ads->banner->shown, 0);
    // The counts run on from row to row: Policy leaves 0, StartScreen makes 1, the return to
    // Splash keeps 1 and Game makes 2.
    const std::pair<const char*, int> cases[] = {{"Policy", 0}, {"StartScreen", 1}, {"Splash", 1}, {"Game", 2}};
    for (auto [scene, shown] : cases) {
        w.Load(scene);
        EXPECT_EQ(w.ads->banner->shown, shown) << "after loading " << scene;
    }
}

TEST(AdsBridgeTest, ALaterBridgeRemovesItselfAndTheFirstKeepsServing) {
    BridgeWorld w;
    w.engine.LoadSceneNow("Splash");
    auto* first = game::Ads::Instance.get();
    ASSERT_NE(first, nullptr);
    w.Load("StartScreen");
    // A Ref turns false when its object is destroyed, so it can still be asked after the frame
    // that removes the copy.
    engine::Ref<engine::GameObject> copy = w.lastBridge;
    ASSERT_NE(copy.get(), &first->gameObject());
    EXPECT_EQ(game::Ads::Instance.get(), first);
    EXPECT_EQ(w.engine.FindObjectsOfType<game::Ads>().size(), 1u);
    w.Frames(1);
    EXPECT_FALSE(copy) << "the later copy's object is destroyed";
    EXPECT_EQ(w.ads->banner->shown, 1) << "one bridge, one banner request";
}

// Runs once for an advert that ends and once for one that fails, as both have to lead to the next
// scene. The loader is created with the request and waits under the canvas until then.
TEST(AdsBridgeTest, TheNextSceneLoadsOnlyWhenTheInterstitialEndsOrFails) {
    for (bool fail : {false, true}) {
        BridgeWorld w;
        w.engine.LoadSceneNow("StartScreen");
        // Stays valid across the scene change below, because the first bridge outlives the scene
        // that created it.
        auto& bridge = *game::Ads::Instance;
        bridge.ShowInterstitialAndLoadScene("Game");
        ASSERT_EQ(w.ads->interstitial->calls.size(), 1u);
        const auto& call = w.ads->interstitial->calls[0];
        EXPECT_EQ(call.target, "Game");
        EXPECT_FALSE(call.skipRestrictions);
        EXPECT_EQ(bridge.nextScene, "Game");
        ASSERT_TRUE(bridge.loader());
        EXPECT_EQ(bridge.loader()->parent(), w.engine.Find("Canvas")) << "the loader goes under the canvas";

        w.Frames(5);
        EXPECT_EQ(w.engine.activeScene(), "StartScreen") << "the advert is still on";
        (fail ? call.onFail : call.onEnd)();
        w.Frames(2);
        EXPECT_EQ(w.engine.activeScene(), "Game") << (fail ? "after onFail" : "after onEnd");
        EXPECT_FALSE(bridge.loader()) << "the loader went with the old scene";
    }
}

// The scene name is read when a callback runs, not stored with each request. The callback of the
// first request, made for Game, therefore loads Splash, the name set last.
TEST(AdsBridgeTest, OnlyTheLatestRequestIsRemembered) {
    BridgeWorld w;
    w.engine.LoadSceneNow("StartScreen");
    auto& bridge = *game::Ads::Instance;
    bridge.ShowInterstitialAndLoadScene("Game");
    bridge.ShowInterstitialAndLoadScene("Splash");
    w.ads->interstitial->calls[0].onEnd();
    w.Frames(2);
    EXPECT_EQ(w.engine.activeScene(), "Splash");
}

TEST(AdsBridgeTest, WithoutAnInterstitialBlockTheSceneStillChanges) {
    BridgeWorld w;
    w.engine.LoadSceneNow("StartScreen");
    // The service now returns no block, so no callback will ever come and the bridge has to load
    // the scene by itself.
    w.ads->interstitial = nullptr;
    game::Ads::Instance->ShowInterstitialAndLoadScene("Game");
    w.Frames(2);
    EXPECT_EQ(w.engine.activeScene(), "Game");
}

TEST(AdsBridgeTest, TheRewardRunsOnlyWhenTheAdvertReportsItEarned) {
    BridgeWorld w;
    w.engine.LoadSceneNow("Game");
    int rewarded = 0;
    game::Ads::Instance->ShowReward("Advice", [&] { ++rewarded; });
    ASSERT_EQ(w.ads->rewarded->calls.size(), 1u);
    EXPECT_EQ(w.ads->rewarded->calls[0].task, "Advice");
    // The bridge passes no callback for an advert that is not loaded.
    EXPECT_FALSE(w.ads->rewarded->calls[0].onNotLoaded);
    w.Frames(3);
    EXPECT_EQ(rewarded, 0);
    w.ads->rewarded->Earn();
    EXPECT_EQ(rewarded, 1);
}

TEST(LoadSceneAsincTest, LoadsTheSceneAndRemovesItsObjectAnUnknownSceneToo) {
    BridgeWorld w;
    w.engine.LoadSceneNow("StartScreen");
    auto& go = w.engine.CreateObject("Loader");
    go.AddComponent<game::LoadSceneAsinc>().LoadScene("Nowhere");
    // Taken before the frame, as `go` dangles once the loader has removed its object.
    engine::Ref<engine::GameObject> ref(go);
    w.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.engine.activeScene(), "StartScreen");
}

TEST(LoadIconTest, TurnsOnceASecondForEverEachTurnFromTheSameStart) {
    BridgeWorld w;
    w.engine.LoadSceneNow("StartScreen");
    auto& icon = w.engine.CreateObject("LoadIcon");
    icon.AddComponent<game::LoadIcon>();
    // At a turn a second, 31 frames are just over half a turn.
    w.Frames(31);
    const float half = icon.transform.localRotation;
    EXPECT_LT(half, -1) << "turning clockwise";
    // 300 frames are five whole turns. An angle that kept adding up would end five turns away, so
    // the check holds only if each turn begins again from the same start.
    w.Frames(60 * 5);
    EXPECT_NEAR(icon.transform.localRotation, half, 1.0f) << "five turns later, at the same point of a turn";
}
