/*
 * Drives the splash through a small world whose advertising is faked, so the tests decide when the
 * services are ready and how the advert ends. The scene builder creates the splash with its logo;
 * frames are then stepped by hand while the splash waits, asks the fake interstitial to show, and
 * leaves for the start screen from the callback. Stored preferences and the device language are
 * set before the scene is loaded, since the splash acts on them from then on. One test uses the
 * primary ad network itself on an engine of its own.
 */
#include "bootstrap/ScreenFakes.h"

#include "analytics/ScreenManager.h"
#include "bootstrap/Splash.h"
#include "sdk/ads/PrimaryAdNetwork.h"
#include "texts/Localizator.h"

#include "engine/core/Audio.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

struct SplashWorld {
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<analytics::ScreenManager> screen = std::make_shared<analytics::ScreenManager>();
    std::unique_ptr<engine::Engine> engine;
    game::Splash* splash = nullptr;

    explicit SplashWorld(std::string language = "en") {
        engine::EngineOptions o;
        o.language = std::move(language);
        engine = std::make_unique<engine::Engine>(std::move(o));
        engine->container().BindInstance<contracts::IAdsService>(ads);
        engine->container().BindInstance<contracts::ICurrentScreen>(screen);
        engine->RegisterScene("Splash", [this](engine::Engine& e) {
            engine::Engine::BuildScope scope(e);
            auto& logo = e.CreateObject("Logo");
            splash = &e.CreateObject("Splash").AddComponent<game::Splash>();
            splash->Logo = logo;
            splash->LogoGroup = logo.AddComponent<engine::CanvasGroup>();
        });
        // An empty scene is enough, but it must be registered: the engine refuses to load an
        // unknown name, and the splash would never be left.
        engine->RegisterScene("StartScreen", [](engine::Engine&) {});
    }
    void Start() { engine->LoadSceneNow("Splash"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
    double Now() const { return engine->clock().time(); }
    // Runs frames until the splash asks for its interstitial; the game time it asked at.
    double RunUntilInterstitial(double readyAt) {
        // Gives up after 1200 frames, 20 seconds of game time, and returns -1, which cannot be
        // mistaken for a time.
        for (int i = 0; i < 60 * 20; ++i) {
            // Completes the splash once, before the first frame at or past readyAt. The small
            // margin absorbs rounding, because the clock is a sum of many 1/60 steps. With readyAt
            // 0 this happens before the splash has had a single frame.
            if (!splash->isComplete() && Now() >= readyAt - 1e-9) splash->Complete();
            Frames(1);
            if (!ads->interstitial->calls.empty()) return Now();
        }
        return -1;
    }
};

}  // namespace

TEST(SplashTest, StaysFiveAndAHalfSecondsAndThenTillTheNextHalfSecondAfterReady) {
    struct Case {
        double readyAt, leavesAt;
    };
    // The splash may leave at 5.5 s and then at each further half second: ready at 5.6 misses the
    // first chance and leaves at 6.0, ready at 7.2 leaves at 7.5. Ready at 0 or 3 still waits for
    // 5.5.
    for (Case c : {Case{0, 5.5}, Case{3, 5.5}, Case{5.6, 6.0}, Case{7.2, 7.5}}) {
        SCOPED_TRACE(c.readyAt);
        SplashWorld w;
        w.Start();
        const double left = w.RunUntilInterstitial(c.readyAt);
        // The splash starts in the first frame; its waits end on the first frame past them.
        EXPECT_GE(left, c.leavesAt);
        // Three frames are 0.05 s, far less than the half-second step, so leaving one step late
        // fails.
        EXPECT_LT(left, c.leavesAt + 3 * kFrame);
    }
}

TEST(SplashTest, LeavesForTheStartScreenThroughTheInterstitialWhetherItEndsOrFails) {
    for (bool fail : {false, true}) {
        SplashWorld w;
        w.Start();
        ASSERT_GT(w.RunUntilInterstitial(0), 0);
        auto& call = w.ads->interstitial->calls[0];
        EXPECT_EQ(call.target, "start");
        EXPECT_FALSE(call.skipRestrictions);
        w.Frames(10);
        EXPECT_EQ(w.engine->activeScene(), "Splash") << "waits for the advert";
        EXPECT_EQ(w.screen->GetCurrentScreen(), "");
        (fail ? call.onFail : call.onEnd)();
        // The screen's name changes inside the callback; the scene itself follows in the next
        // frame.
        EXPECT_EQ(w.screen->GetCurrentScreen(), "startscreen");
        w.Frames(1);
        EXPECT_EQ(w.engine->activeScene(), "StartScreen");
    }
}

TEST(SplashTest, ShowsTheBannerOnlyOnceThePrivacyPolicyWasAccepted) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        int shown;
    };
    for (Case c : {Case{"never asked", std::nullopt, 0}, Case{"not accepted", 0, 0}, Case{"accepted", 1, 1}}) {
        SCOPED_TRACE(c.name);
        SplashWorld w;
        // Left unset in the first case, because a missing key and a stored 0 both have to keep the
        // banner off.
        if (c.stored) w.engine->prefs().SetInt(game::Splash::PolicyAcceptedKey, *c.stored);
        w.Start();
        w.RunUntilInterstitial(0);
        EXPECT_EQ(w.ads->banner->shown, c.shown);
    }
}

TEST(SplashTest, TheGameSpeaksRussianOnlyOnARussianDevice) {
    const std::pair<const char*, game::Language> cases[] = {
        {"ru", game::Language::RUS}, {"ru_RU", game::Language::RUS}, {"en", game::Language::ENG}, {"de", game::Language::ENG}};
    for (auto [device, language] : cases) {
        SCOPED_TRACE(device);
        // Starts from the opposite language, so the check passes only if the splash really sets
        // it.
        game::Localizator::activeLanguage = language == game::Language::RUS ? game::Language::ENG : game::Language::RUS;
        SplashWorld w(device);
        w.Start();
        w.Frames(1);
        EXPECT_EQ(game::Localizator::activeLanguage, language);
    }
    // The language is static and would otherwise carry over into later tests.
    game::Localizator::activeLanguage = game::Language::ENG;
}

TEST(SplashTest, ThePrimaryBannerStaysOffScreenWhenLoadedUntilItIsShown) {
    engine::Engine e;
    e.resources().Put("Ad Network Settings", {{"Primary", {{"LoadDelaySeconds", 0}, {"FillRate", 1.0}}}});
    auto& network = e.Get<sdk::PrimaryAdNetwork>();
    network.SetRaiseAdEventsOnMainThread(true);
    auto banner = network.CreateBanner("unit", sdk::AdSize::Standard(), sdk::AdPosition::Bottom);
    bool loaded = false;
    banner->Loaded.Connect([&] { loaded = true; });
    banner->Load(sdk::AdRequest{});
    for (int i = 0; i < 5; ++i) e.Frame(kFrame);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(banner->IsOnScreen()) << "loaded on the splash, not asked for";
    EXPECT_EQ(e.Find("Ad Banner"), nullptr);
    banner->Show();
    EXPECT_TRUE(banner->IsOnScreen());
    banner->Hide();
    EXPECT_FALSE(banner->IsOnScreen());
}

TEST(SplashTest, TheLogoFadesAndGrowsInOverFiveSeconds) {
    SplashWorld w;
    w.Start();
    auto& logo = *w.splash->Logo;
    auto& group = *w.splash->LogoGroup;
    w.Frames(1);
    EXPECT_NEAR(logo.transform.localScale.x, 0.7f, 0.01f);
    EXPECT_NEAR(group.alpha, 0, 0.01f);
    // Now at frame 151, about 2.5 s and half-way. The wide bounds prove movement without fixing
    // the shape of the curve.
    w.Frames(150);
    EXPECT_GT(logo.transform.localScale.x, 0.75f);
    EXPECT_LT(logo.transform.localScale.x, 0.99f);
    EXPECT_GT(group.alpha, 0.05f);
    EXPECT_LT(group.alpha, 0.99f);
    // Makes 307 - 1 = 306 frames, 5.1 s, just past the end, so the alpha and all three axes must
    // have settled at 1.
    w.Frames(155);
    for (float v : {logo.transform.localScale.x, logo.transform.localScale.y, logo.transform.localScale.z})
        EXPECT_FLOAT_EQ(v, 1);
    EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST(SplashTest, WithoutAnInterstitialBlockTheStartScreenStillFollows) {
    SplashWorld w;
    w.ads->interstitial = nullptr;
    w.Start();
    w.splash->Complete();
    // Six seconds, enough to pass the 5.5 s minimum stay.
    w.Frames(60 * 6);
    EXPECT_EQ(w.engine->activeScene(), "StartScreen");
    EXPECT_EQ(w.screen->GetCurrentScreen(), "startscreen");
}

TEST(SplashTest, AStoredSoundSwitchHoldsFromTheSplashOn) {
    for (int stored : {0, 1}) {
        SplashWorld w;
        w.engine->prefs().SetInt("Sound_SaveKey", stored);
        w.Start();
        w.Frames(1);
        EXPECT_EQ(w.engine->audio().volume(), static_cast<float>(stored));
    }
}
