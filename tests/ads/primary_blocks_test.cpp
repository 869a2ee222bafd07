// The primary network's blocks against its stand-in: show limitations, reloads, paid values,
// rewards and the banner, with the events and their parameters in order.
#include "AdsTestKit.h"
#include "ads/InvariantDateTime.h"
#include "ads/blocks/Banner.h"
#include "ads/blocks/Interstitial.h"
#include "ads/blocks/Limitations.h"
#include "ads/blocks/Rewarded.h"
#include "engine/core/Log.h"
#include "sdk/ads/PrimaryAdNetwork.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using adstest::RecordingAnalytics;
using adstest::World;
using Lines = std::vector<std::string>;

namespace {

// Counts which of the two callbacks a show used. The callbacks keep a pointer to this object, so
// it must stay where it is for as long as a block may still call them.
struct Outcome {
    int ends = 0;
    int fails = 0;
    contracts::Callback End() {
        return [this] { ++ends; };
    }
    contracts::Callback Fail() {
        return [this] { ++fails; };
    }
};

// The time limit is in seconds, and 0 switches the time rule off while the press rule stays.
ads::HalvaneAdsSettings Limits(bool enable, float timeLimit, int clicks) {
    ads::HalvaneAdsSettings s;
    s.EnableLimitations = enable;
    s.TimeLimit = timeLimit;
    s.ClicksLimit = clicks;
    return s;
}

class PrimaryBlocks : public ::testing::Test {
protected:
    explicit PrimaryBlocks(adstest::WorldOptions options = {}) : world(std::move(options)) {}
    // The setting belongs to one world's network, so tests that build their own World have to
    // repeat this call. With it the events arrive during frames on the main thread, which is why
    // the tests run a frame before looking at results.
    void SetUp() override { network().SetRaiseAdEventsOnMainThread(true); }

    sdk::PrimaryAdNetwork& network() { return world.engine.Get<sdk::PrimaryAdNetwork>(); }
    std::shared_ptr<ads::Interstitial> MakeInterstitial() {
        // The start-up callback adds to the fixture's counter, so a test can tell whether start-up
        // was completed once, twice or not at all.
        return std::make_shared<ads::Interstitial>(world.engine, "int-splash", "int-regular", analytics,
                                                   [this] { ++initialised; });
    }
    std::vector<std::string> InterstitialLoads() {
        // Lists the ids in load order, which shows whether a load used the splash or the regular
        // id.
        std::vector<std::string> ids;
        for (auto& l : network().loads())
            if (l.format == sdk::AdFormat::Interstitial) ids.push_back(l.adUnitId);
        return ids;
    }

    World world;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    int initialised = 0;
};

// ---------------------------------------------------------------- limitations

struct LimitCase {
    std::string name;
    ads::HalvaneAdsSettings settings;
    // Empty leaves the key unset, as on a fresh install.
    std::optional<std::string> storedLaunch;  // "Interstitial_Timer"; the test clock starts at 12/18/2026 14:05:09
    int presses;
    bool skipRestrictions;
    bool shown;
};

TEST_F(PrimaryBlocks, ShowLimitationsDecideFromPressesAndTheStoredLaunchTime) {
    // Both rules must agree unless the limitations are off or skipped. At 14:05:09 a launch at
    // 14:04:40 is 29 s old and declined, while one at 14:04:39 is 30 s old and admitted, because
    // the limit itself is enough. A launch at 15:05:09 lies an hour ahead, so the span is about
    // -3600 s and no number of presses helps. A stored text that is not a real date leaves the
    // presses to decide alone.
    const std::vector<LimitCase> cases = {
        {"fresh install, no press yet", Limits(true, 30, 2), std::nullopt, 0, false, false},
        {"fresh install, one press", Limits(true, 30, 2), std::nullopt, 1, false, false},
        {"fresh install, two presses", Limits(true, 30, 2), std::nullopt, 2, false, true},
        {"launched 29 s ago", Limits(true, 30, 2), "12/18/2026 14:04:40", 2, false, false},
        {"launched 30 s ago", Limits(true, 30, 2), "12/18/2026 14:04:39", 2, false, true},
        {"TimeLimit 0: presses alone", Limits(true, 0, 2), "12/18/2026 14:05:09", 2, false, true},
        {"TimeLimit 0 still needs the presses", Limits(true, 0, 2), std::nullopt, 1, false, false},
        {"limitations off", Limits(false, 30, 2), "12/18/2026 14:05:09", 0, false, true},
        {"clock set back before the launch", Limits(true, 30, 2), "12/18/2026 15:05:09", 5, false, false},
        {"unparsable launch time counts as none", Limits(true, 30, 2), "yesterday at noon", 2, false, true},
        {"impossible date counts as none", Limits(true, 30, 2), "02/30/2026 10:00:00", 2, false, true},
        {"skipRestrictions ignores both rules", Limits(true, 30, 2), "12/18/2026 14:05:09", 0, true, true},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.engine.Get<sdk::PrimaryAdNetwork>().SetRaiseAdEventsOnMainThread(true);
        auto sink = std::make_shared<RecordingAnalytics>();
        if (c.storedLaunch) w.engine.prefs().SetString(ads::Limitations::InterstitialTimer, *c.storedLaunch);
        auto block = std::make_shared<ads::Interstitial>(w.engine, "int-splash", "int-regular", sink, nullptr);
        // Constructing this attaches the show rule to the block and starts the press count, so it
        // must exist before the first press and stay in scope until the show.
        ads::Limitations limits(w.engine, c.settings, {block});
        block->RequestInterstitial(false);
        w.Frames(2);
        // Makes sure that a show which does not appear was declined by the rules and not for want
        // of an advert.
        ASSERT_TRUE(block->InterstitialIsLoaded());
        for (int i = 0; i < c.presses; ++i) w.Press();
        // Each simulated press must count exactly once, or the cases would test other numbers than
        // they name.
        ASSERT_EQ(limits.clickCount(), c.presses);

        Outcome out;
        block->ShowInterstitial("Game", out.End(), out.Fail(), c.skipRestrictions);
        // Read before another frame runs: the network already reports the advert as showing when
        // ShowInterstitial returns.
        const bool onScreen = w.engine.Get<sdk::PrimaryAdNetwork>().showing().has_value();
        EXPECT_EQ(onScreen, c.shown);
        // A declined show is not a failure; it goes through the end callback, so the caller simply
        // carries on.
        EXPECT_EQ(out.fails, 0);
        if (c.shown) {
            EXPECT_EQ(out.ends, 0) << "onEnd waits for the close";
            EXPECT_EQ(sink->Lines(), (Lines{"ad_int_trig{to_screen=Game, placement_id=int-regular}",
                                            "ad_int_start{to_screen=Game, placement_id=int-regular}"}));
            EXPECT_EQ(limits.clickCount(), 0) << "the launch resets the presses";
            // No frame has run since the show, so the clock still gives the second that was
            // stored.
            EXPECT_EQ(w.engine.prefs().GetString(ads::Limitations::InterstitialTimer),
                      ads::FormatInvariant(w.engine.clock().LocalNow()));
        } else {
            EXPECT_EQ(out.ends, 1) << "a declined show ends at once, as if shown and closed";
            // Not even "ad_int_trig" is sent, so the events leave declined shows out.
            EXPECT_TRUE(sink->sent.empty());
        }
    }
}

TEST(InvariantDateTime, StoredLaunchTimeIsMonthDayYearWith24HourTime) {
    // The 750 milliseconds are dropped, not rounded: the text stays at second 09.
    EXPECT_EQ(ads::FormatInvariant({2026, 12, 18, 14, 5, 9, 750}), "12/18/2026 14:05:09");
    EXPECT_EQ(ads::FormatInvariant(ads::EarliestDateTime()), "01/01/0001 00:00:00");
    // Reading is more lenient than writing: single digits are accepted, although the formatter
    // pads to two.
    EXPECT_EQ(ads::ParseInvariant("1/2/2026 3:04:05"), (engine::DateTime{2026, 1, 2, 3, 4, 5, 0}));
    // Covers a missing time, month 13, hour 24, trailing text, another layout, and 29 February in
    // 2026, which is no leap year; the same day in 2028 is accepted below.
    for (const char* bad : {"", "12/18/2026", "13/01/2026 00:00:00", "12/18/2026 24:00:00", "12/18/2026 14:05:09 PM",
                            "2026-12-18T14:05:09", "02/29/2026 00:00:00"})
        EXPECT_FALSE(ads::ParseInvariant(bad)) << bad;
    EXPECT_TRUE(ads::ParseInvariant("02/29/2028 00:00:00"));
    // The later time comes first. The span is taken over the whole date, so 23:59:30 on New Year's
    // Eve to midnight gives 30 and not a negative number.
    EXPECT_DOUBLE_EQ(ads::SecondsBetween({2027, 1, 1, 0, 0, 0, 0}, {2026, 12, 31, 23, 59, 30, 0}), 30);
}

// The directory belongs to the fixture, so it outlives both worlds that use it one after the
// other.
class PrimaryBlocksOnDisk : public ::testing::Test {
protected:
    adstest::TempDir dir;
};

TEST_F(PrimaryBlocksOnDisk, ThirtySecondsBetweenInterstitialsHoldAcrossARestartAndAClockSetBack) {
    std::string storedLaunch;
    {
        // The inner scope ends this run before the second world opens the same directory, as a
        // real restart would.
        World first({dir.path()});
        first.engine.Get<sdk::PrimaryAdNetwork>().SetRaiseAdEventsOnMainThread(true);
        auto block = std::make_shared<ads::Interstitial>(first.engine, "s", "r", std::make_shared<RecordingAnalytics>(),
                                                         nullptr);
        ads::Limitations limits(first.engine, Limits(true, 30, 2), {block});
        block->RequestInterstitial(false);
        first.Frames(2);
        first.Press();
        first.Press();
        Outcome out;
        // The launch time is stored when the advert opens; this run ends without the advert ever
        // being closed.
        block->ShowInterstitial("Game", out.End(), out.Fail(), false);
        ASSERT_TRUE(first.engine.Get<sdk::PrimaryAdNetwork>().showing());
        storedLaunch = first.engine.prefs().GetString(ads::Limitations::InterstitialTimer);
    }
    // Next run, ten seconds later by the wall clock.
    World second({dir.path(), false, adstest::TestNow() + std::chrono::seconds(10)});
    auto& network = second.engine.Get<sdk::PrimaryAdNetwork>();
    network.SetRaiseAdEventsOnMainThread(true);
    // Proves that the value came back from disk unchanged, so the decisions below rest on the
    // first run's launch.
    EXPECT_EQ(second.engine.prefs().GetString(ads::Limitations::InterstitialTimer), storedLaunch);
    auto sink = std::make_shared<RecordingAnalytics>();
    auto block = std::make_shared<ads::Interstitial>(second.engine, "s", "r", sink, nullptr);
    ads::Limitations limits(second.engine, Limits(true, 30, 2), {block});
    block->RequestInterstitial(false);
    second.Frames(2);

    // Returns true when onEnd was not called at once, which is how a declined show is told from an
    // opened one. Two presses go before each try and a declined show does not use them up, so the
    // press rule is met every time and the time rule alone decides.
    auto tryShow = [&] {
        second.Press();
        second.Press();
        Outcome out;
        block->ShowInterstitial("Game", out.End(), out.Fail(), false);
        return out.ends == 0;
    };
    EXPECT_FALSE(tryShow()) << "10 s after the last launch";
    // The second run starts 10 s after the launch. Minus 3600 and plus the 25 s played, the clock
    // stands about 3565 s before the stored launch, and a negative span declines. Adding the 3600
    // back gives 35 s, which is over the limit of 30.
    second.engine.clock().ShiftWall(-3600);
    second.Seconds(25);
    EXPECT_FALSE(tryShow()) << "the clock was set back an hour: the span is negative";
    second.engine.clock().ShiftWall(3600);
    EXPECT_TRUE(tryShow()) << "35 s after the last launch";
    // Confirms that the last try really opened an advert, since a failed show would also have left
    // the end count at 0.
    EXPECT_TRUE(network.showing());
}

// ---------------------------------------------------------------- interstitial

TEST_F(PrimaryBlocks, DisabledInterstitialLoadsNothingCompletesStartUpOnceAndOnlyFails) {
    auto block = MakeInterstitial();
    block->SetEnabled(false);
    block->RequestInterstitial(true);
    block->RequestInterstitial(false);
    // Checked before any frame: a disabled block has no load result to wait for, so it completes
    // start-up within the first request, and the second request does not repeat it.
    EXPECT_EQ(initialised, 1);
    world.Frames(3);
    // Here the block differs from the alternative network's interstitial, which goes on loading
    // while disabled.
    EXPECT_TRUE(network().loads().empty());
    Outcome out;
    block->ShowInterstitial("Game", out.End(), out.Fail(), true);
    // Skipping the restrictions does not override the disabled state, and no event is sent.
    EXPECT_EQ(out.fails, 1);
    EXPECT_EQ(out.ends, 0);
    EXPECT_TRUE(analytics->sent.empty());
}

TEST_F(PrimaryBlocks, StartUpCompletesAfterTheFirstLoadResultWhetherItFilledOrNot) {
    for (double fill : {1.0, 0.0}) {
        SCOPED_TRACE(fill);
        // The counter is shared by both passes, so it has to start again from 0.
        initialised = 0;
        network().behaviour().FillRate = fill;
        auto block = MakeInterstitial();
        block->RequestInterstitial(true);
        EXPECT_EQ(initialised, 0) << "not before the result";
        world.Frames(1);
        EXPECT_EQ(initialised, 1);
        EXPECT_EQ(block->InterstitialIsLoaded(), fill == 1.0);
        // A second load on the same block also gets a result, which must leave the start-up count
        // at 1.
        block->RequestInterstitial(false);
        world.Frames(1);
        EXPECT_EQ(initialised, 1) << "only the first result completes start-up";
    }
}

TEST_F(PrimaryBlocks, ClosingTheAdvertReloadsOnceWithTheRegularIdThenEnds) {
    auto block = MakeInterstitial();
    block->RequestInterstitial(true);
    world.Frames(1);
    Outcome out;
    block->ShowInterstitial("Game", out.End(), out.Fail(), true);
    world.Frames(1);
    // Closing only tells the network; the block learns of it in the next frame, where it reloads
    // and then calls onEnd.
    network().CloseShowing();
    EXPECT_EQ(out.ends, 0) << "the close event arrives with the next frame";
    world.Frames(1);
    EXPECT_EQ(out.ends, 1);
    EXPECT_EQ(out.fails, 0);
    // The first load used the splash id because RequestInterstitial was given true. The reload
    // after the close takes the regular id, and there is just one of it.
    EXPECT_EQ(InterstitialLoads(), (Lines{"int-splash", "int-regular"}));
    world.Frames(1);
    EXPECT_TRUE(block->InterstitialIsLoaded());
}

TEST_F(PrimaryBlocks, AnAdvertThatCannotOpenReloadsFailsTheCallerAndMarksLaterFailEvents) {
    auto block = MakeInterstitial();
    block->RequestInterstitial(false);
    world.Frames(1);
    // Set after the load has finished, so the advert is there and it is the opening that fails.
    network().behaviour().ShowFails = true;
    network().behaviour().ShowFailureCode = 17;
    network().behaviour().ShowFailureMessage = "renderer lost";
    engine::LogCapture log;
    Outcome first;
    block->ShowInterstitial("Game", first.End(), first.Fail(), true);
    // The failure reaches the block in this frame, which logs it, starts the reload and calls the
    // failure callback.
    world.Frames(1);
    EXPECT_EQ(first.fails, 1) << "the caller must not wait for a close that never comes";
    EXPECT_EQ(first.ends, 0);
    EXPECT_TRUE(log.Contains("Code: 17, Message: renderer lost"));
    EXPECT_EQ(InterstitialLoads(), (Lines{"int-regular", "int-regular"}));

    // The reload has been requested but has no result yet, so changing the rate now still decides
    // how it ends.
    network().behaviour().FillRate = 0;  // the reload finds nothing
    world.Frames(1);
    EXPECT_TRUE(log.Contains("interstitial ad failed to load an ad with error : Code: 3, Message: No fill."));
    // Removes the first show's events so that the comparison below covers the second show alone.
    analytics->Clear();
    Outcome second;
    block->ShowInterstitial("Menu", second.End(), second.Fail(), true);
    EXPECT_EQ(second.fails, 1);
    // The event carries 17 and "renderer lost" from the failed show, not 3 and "No fill." from the
    // later failed load: the block reports the recorded show error.
    EXPECT_EQ(analytics->Lines(),
              (Lines{"ad_int_trig{to_screen=Menu, placement_id=int-regular}",
                     "ad_int_fail{to_screen=Menu, placement_id=int-regular, code=17, message=renderer lost}"}));
    ASSERT_NE(analytics->Last("ad_int_fail"), nullptr);
    // The code must travel as an integer; the text form compared above would look the same for a
    // string.
    EXPECT_TRUE(std::holds_alternative<int32_t>(*analytics->Last("ad_int_fail")->parameters.Find("code")));
}

TEST_F(PrimaryBlocks, NothingLoadedSendsAFailEventWithoutCodeThenFails) {
    auto block = MakeInterstitial();
    Outcome out;
    block->ShowInterstitial("Game", out.End(), out.Fail(), false);
    EXPECT_EQ(out.fails, 1);
    // No load was ever requested, so there is no id to report and placement_id is empty. With no
    // show error recorded, the code and message are left out.
    EXPECT_EQ(analytics->Lines(),
              (Lines{"ad_int_trig{to_screen=Game, placement_id=}", "ad_int_fail{to_screen=Game, placement_id=}"}));
}

// ---------------------------------------------------------------- paid values, every block

struct PaidCase {
    int64_t micros;
    Lines interstitial, rewarded, banner;
};

TEST_F(PrimaryBlocks, PaidValuesAreReportedInCurrencyUnitsAndZeroIsNotReported) {
    // For the full-screen formats the paid event comes first and the show event follows it; with a
    // value of 0 neither is sent. The banner's start event does not depend on the value.
    const std::vector<PaidCase> cases = {
        {0, {}, {}, {"ad_ban_start{placement_id=ban-1}"}},
        {2500,
         {"ad_int_paid{placement_id=int-regular, to_screen=Game, price=0.0025}",
          "ad_int_show{to_screen=Game, placement_id=int-regular}"},
         {"ad_rew_paid{placement_id=rew-1, reward=Advice, price=0.0025}",
          "ad_rew_show{reward=Advice, placement_id=rew-1}"},
         {"ad_ban_start{placement_id=ban-1}", "ad_ban_paid{placement_id=ban-1, price=0.0025}"}},
        {1234,
         {"ad_int_paid{placement_id=int-regular, to_screen=Game, price=0.001234}",
          "ad_int_show{to_screen=Game, placement_id=int-regular}"},
         {"ad_rew_paid{placement_id=rew-1, reward=Advice, price=0.001234}",
          "ad_rew_show{reward=Advice, placement_id=rew-1}"},
         {"ad_ban_start{placement_id=ban-1}", "ad_ban_paid{placement_id=ban-1, price=0.001234}"}},
    };
    for (const PaidCase& c : cases) {
        SCOPED_TRACE(c.micros);
        World w;
        auto& net = w.engine.Get<sdk::PrimaryAdNetwork>();
        net.SetRaiseAdEventsOnMainThread(true);
        net.behaviour().PaidValueMicros = c.micros;
        auto sink = std::make_shared<RecordingAnalytics>();

        ads::Interstitial interstitial(w.engine, "int-splash", "int-regular", sink, nullptr);
        interstitial.RequestInterstitial(false);
        w.Frames(1);
        interstitial.ShowInterstitial("Game", nullptr, nullptr, true);
        // Showing has already sent its trigger and start events. Clearing them leaves what the
        // next frame brings, which is where the paid value arrives.
        sink->Clear();
        w.Frames(1);
        EXPECT_EQ(sink->Lines(), c.interstitial);
        // The network keeps one advert as showing, so this one is closed and given two frames
        // before the rewarded block is shown.
        net.CloseShowing();
        w.Frames(2);

        ads::Rewarded rewarded(w.engine, "rew-1", sink);
        rewarded.RequestRewardedVideo();
        w.Frames(1);
        rewarded.ShowReward("Advice", nullptr, nullptr);
        sink->Clear();
        w.Frames(1);
        EXPECT_EQ(sink->Lines(), c.rewarded);
        net.CloseShowing();
        w.Frames(2);

        ads::Banner banner(w.engine, "ban-1", sink);
        banner.SetEnabled(true);
        // Drops what the rewarded block sent, so the banner's lines are compared on their own.
        sink->Clear();
        banner.RequestBanner();
        w.Frames(2);
        EXPECT_EQ(sink->Lines(), c.banner);
        // The sink was last cleared before the banner's request, so these are the banner's events.
        // Any price among them must be a float, which the text comparison cannot show.
        for (auto& e : sink->sent) {
            if (auto* price = e.parameters.Find("price")) {
                EXPECT_TRUE(std::holds_alternative<float>(*price)) << e.name;
            }
        }
    }
}

// ---------------------------------------------------------------- rewarded

TEST_F(PrimaryBlocks, RewardIsGrantedOnlyWhenTheCountdownHasEnded) {
    ads::Rewarded block(world.engine, "rew-1", analytics);
    int rewards = 0, notLoaded = 0;
    block.RequestRewardedVideo();
    world.Frames(1);

    block.ShowReward(
        "Skip", [&] { ++rewards; }, [&] { ++notLoaded; });
    EXPECT_EQ(analytics->Lines(), (Lines{"ad_rew_start{reward=Skip, placement_id=rew-1}"}));
    // The countdown takes five seconds: closing after 4 s earns nothing, while the 5.1 s watched
    // the second time are enough.
    world.Seconds(4);
    network().CloseShowing();  // closed a second early
    world.Frames(2);
    EXPECT_EQ(rewards, 0);
    // The two frames after the close cover the close event and the reload's result, so the next
    // show can start at once.
    EXPECT_TRUE(block.RewardIsLoaded()) << "a close reloads";

    block.ShowReward(
        "Advice", [&] { ++rewards; }, [&] { ++notLoaded; });
    world.Seconds(5.1);
    EXPECT_EQ(rewards, 1);
    ASSERT_TRUE(network().showing());
    // The reward is granted while the video is still on screen; the callback does not wait for the
    // close.
    EXPECT_TRUE(network().showing()->rewardEarned);
    network().CloseShowing();
    world.Frames(2);
    // Closing after the reward was granted must not grant it again.
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(notLoaded, 0);
    std::vector<std::string> rewardedLoads;
    for (auto& l : network().loads()) rewardedLoads.push_back(l.adUnitId);
    // One load was requested and one follows each of the two closes. The reward itself starts
    // none, unlike the alternative network's block, which also reloads after the reward.
    EXPECT_EQ(rewardedLoads, (Lines{"rew-1", "rew-1", "rew-1"}));
}

TEST_F(PrimaryBlocks, RewardedFailEventsCarryTheRecordedShowError) {
    ads::Rewarded block(world.engine, "rew-1", analytics);
    int notLoaded = 0, rewards = 0;
    // The rewarded block has a single id and reports it even before any load, whereas the
    // interstitial's id is empty at that point.
    block.ShowReward(
        "Advice", [&] { ++rewards; }, [&] { ++notLoaded; });
    EXPECT_EQ(analytics->Lines(), (Lines{"ad_rew_fail{reward=Advice, placement_id=rew-1}"})) << "before any load";
    EXPECT_EQ(notLoaded, 1);

    block.RequestRewardedVideo();
    world.Frames(1);
    // Set once the video has loaded, so the load succeeds and the failure comes from opening it.
    network().behaviour().ShowFails = true;
    network().behaviour().ShowFailureCode = 9;
    network().behaviour().ShowFailureMessage = "video decoder busy";
    engine::LogCapture log;
    block.ShowReward(
        "Skip", [&] { ++rewards; }, [&] { ++notLoaded; });
    // The failed opening is reported in this frame and goes to the same callback as a video that
    // was not loaded, so the count rises from 1 to 2.
    world.Frames(1);
    EXPECT_EQ(notLoaded, 2) << "a video that cannot open is not shown";
    EXPECT_TRUE(log.Contains(
        "Rewarded ad failed to open full screen content with error : Code: 9, Message: video decoder busy"));

    // Lets the reload started by the failed show come back empty, so the next show has nothing to
    // open.
    network().behaviour().FillRate = 0;
    world.Frames(1);
    analytics->Clear();
    // The reload's failure does not replace the recorded show error, so code 9 and its message
    // appear here. The missing not-loaded callback is tolerated.
    block.ShowReward(
        "Energy Booster", [&] { ++rewards; }, nullptr);
    EXPECT_EQ(analytics->Lines(),
              (Lines{"ad_rew_fail{reward=Energy Booster, placement_id=rew-1, code=9, message=video decoder busy}"}));
    EXPECT_EQ(rewards, 0);
}

// ---------------------------------------------------------------- banner

TEST_F(PrimaryBlocks, BannerHeightAndListenersFollowLoadsShowsAndHides) {
    ads::Banner banner(world.engine, "ban-1", analytics);
    std::vector<bool> told;
    // The returned handle is kept because it is needed to remove the listener later.
    auto listener = banner.AddBannerShowListener([&](bool shown) { told.push_back(shown); });

    // A new banner starts disabled, so this request never reaches the network.
    banner.RequestBanner();
    banner.ShowBanner();
    world.Frames(2);
    EXPECT_TRUE(network().liveBanners().empty()) << "disabled: nothing requested";
    EXPECT_TRUE(told.empty()) << "disabled: ShowBanner tells nobody";
    banner.HideBanner();
    EXPECT_EQ(told, (std::vector<bool>{false})) << "hiding works while disabled";

    banner.SetEnabled(true);
    // Enabled but with nothing loaded, the height is 0; it takes its value from a loaded advert
    // and returns to 0 when a load fails.
    EXPECT_EQ(banner.GetBannerHeight(), 0);
    engine::LogCapture log;
    banner.RequestBanner();
    // The second request destroys the banner made by the first before its own goes out, which is
    // why one destroy line is logged and one live banner remains.
    banner.RequestBanner();
    EXPECT_EQ(log.Count("Destroying banner ad."), 1u);
    EXPECT_EQ(network().liveBanners().size(), 1u);
    world.Frames(1);
    EXPECT_TRUE(banner.IsLoaded());
    // 50 x 3 = 150 pixels, known as soon as the load is done and before the banner is shown.
    EXPECT_EQ(banner.GetBannerHeight(), 150) << "50 dp at 3 px per dp";
    ASSERT_EQ(network().liveBanners().size(), 1u);
    banner.ShowBanner();
    EXPECT_TRUE(network().liveBanners()[0]->IsOnScreen());
    banner.HideBanner();
    EXPECT_FALSE(network().liveBanners()[0]->IsOnScreen());

    // The working banner is given up for this request, so when it finds nothing the block is back
    // to unloaded with a height of 0.
    network().behaviour().FillRate = 0;
    banner.RequestBanner();
    world.Frames(1);
    EXPECT_FALSE(banner.IsLoaded());
    EXPECT_EQ(banner.GetBannerHeight(), 0);
    // In order: the hide while disabled, the show, the hide, and the load that found nothing. The
    // successful load and the call that enabled the banner told nobody.
    EXPECT_EQ(told, (std::vector<bool>{false, true, false, false}));

    banner.RemoveBannerShowListener(listener);
    banner.ShowBanner();
    EXPECT_EQ(told.size(), 4u);
}

}  // namespace
