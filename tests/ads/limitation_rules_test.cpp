// The interstitial limitations at their edges: a finger held on the screen counts once
// however long it stays down (fingers added meanwhile are part of that touch), and the
// time rule admits at exactly TimeLimit seconds.
#include "AdsTestKit.h"
#include "ads/blocks/Interstitial.h"
#include "ads/blocks/Limitations.h"
#include "sdk/ads/PrimaryAdNetwork.h"

#include <gtest/gtest.h>

using adstest::RecordingAnalytics;
using adstest::World;

TEST(PressCount, AHeldFingerCountsOncePerPress) {
    World w;
    auto block = std::make_shared<ads::Interstitial>(w.engine, "s", "r", std::make_shared<RecordingAnalytics>(), nullptr);
    ads::HalvaneAdsSettings settings;
    settings.TimeLimit = 0;  // presses alone decide
    settings.ClicksLimit = 2;
    ads::Limitations limits(w.engine, settings, {block});

    w.engine.input().PointerDown({540, 900});
    w.Frames(30);
    EXPECT_EQ(limits.clickCount(), 1);
    EXPECT_FALSE(block->GetIsInterstitialCanLaunch()()) << "one long press is not two presses";
    w.engine.input().PointerUp({540, 900});
    w.Frames(5);
    EXPECT_EQ(limits.clickCount(), 1) << "lifting the finger is not a press";

    w.Press();
    EXPECT_EQ(limits.clickCount(), 2);
    EXPECT_TRUE(block->GetIsInterstitialCanLaunch()());
}

TEST(PressCount, FingersAddedWhileOneIsDownAreNotNewPresses) {
    World w;
    auto block = std::make_shared<ads::Interstitial>(w.engine, "s", "r", std::make_shared<RecordingAnalytics>(), nullptr);
    ads::HalvaneAdsSettings settings;
    settings.TimeLimit = 0;
    settings.ClicksLimit = 2;
    ads::Limitations limits(w.engine, settings, {block});
    auto& input = w.engine.input();

    input.PointerDown(0, {540, 900});
    w.Frames(2);
    for (int i = 0; i < 3; ++i) {  // a second finger taps three times beside the first
        input.PointerDown(1, {200, 400});
        w.Frames(1);
        input.PointerUp(1);
        w.Frames(1);
    }
    EXPECT_EQ(limits.clickCount(), 1);
    EXPECT_FALSE(block->GetIsInterstitialCanLaunch()());
    input.PointerUp(0);
    w.Frames(2);
    input.PointerDown(1, {200, 400});  // alone on the screen now: a press of its own
    w.Frames(2);
    EXPECT_EQ(limits.clickCount(), 2);
}

TEST(TimeRule, TheThirtySecondRuleAdmitsAtExactlyThirtySecondsAndNotOneSecondBefore) {
    struct Case {
        const char* stored;  // the last launch; the clock stands at 12/18/2026 14:05:09.000
        bool admitted;
    };
    const Case cases[] = {
        {"12/18/2026 14:04:39", true},   // exactly 30 s
        {"12/18/2026 14:04:40", false},  // 29 s
        {"12/18/2026 14:04:38", true},   // 31 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        World w;
        auto block =
            std::make_shared<ads::Interstitial>(w.engine, "s", "r", std::make_shared<RecordingAnalytics>(), nullptr);
        ads::HalvaneAdsSettings settings;
        settings.ClicksLimit = 0;  // the time rule alone decides
        ads::Limitations limits(w.engine, settings, {block});
        w.engine.prefs().SetString(ads::Limitations::InterstitialTimer, c.stored);
        w.engine.clock().SetWall(adstest::TestNow());  // no fraction of a second past the mark
        EXPECT_EQ(block->GetIsInterstitialCanLaunch()(), c.admitted);
    }
}
