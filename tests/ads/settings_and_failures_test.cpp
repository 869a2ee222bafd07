// Settings fields as the record gives them, and the alternative network's load failures:
// start-up still completes and a banner that failed reports itself unloaded.
#include "AdsTestKit.h"
#include "ads/HalvaneAdsSettings.h"
#include "ads/InvariantDateTime.h"
#include "ads/alternative/MainThreadQueue.h"
#include "ads/alternative/YandexMobileAdsBanner.h"
#include "ads/alternative/YandexMobileAdsInterstitialAd.h"
#include "ads/location/RegionLookupSettings.h"
#include "engine/core/Log.h"
#include "sdk/ads/AlternativeAdNetwork.h"

#include <gtest/gtest.h>

using adstest::RecordingAnalytics;
using adstest::World;

// Checks how settings records turn into values, how the alternative network's blocks behave when a
// load brings nothing, and two helpers: date spans and the main-thread queue. The record tests
// hand JSON to the loaders and read back fields and log lines. The failure tests share a fixture
// that installs the queue before any block exists, then alternate engine frames with waits for the
// network so that load results can reach the blocks.
TEST(AdsSettingsRecord, EveryLimitFieldIsTakenFromTheRecord) {
    auto s = ads::HalvaneAdsSettings::FromJson(
        {{"EnableLimitations", false}, {"TimeLimit", 12.5}, {"ClicksLimit", 5}, {"IsLoggerEnabled", true}}, "r");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->EnableLimitations);
    EXPECT_FLOAT_EQ(s->TimeLimit, 12.5f);
    EXPECT_EQ(s->ClicksLimit, 5);
    EXPECT_TRUE(s->IsLoggerEnabled);
    // An empty object is a valid record and yields the defaults. Each value in the first record
    // differs from its default here, such as 5 clicks against 2, so a field the loader skipped
    // would be noticed.
    auto defaults = ads::HalvaneAdsSettings::FromJson(nlohmann::json::object(), "r");
    ASSERT_TRUE(defaults);
    EXPECT_TRUE(defaults->EnableLimitations);
    EXPECT_FLOAT_EQ(defaults->TimeLimit, 30.0f);
    EXPECT_EQ(defaults->ClicksLimit, 2);
    EXPECT_FALSE(defaults->IsLoggerEnabled);
}

TEST(RegionLookupSettingsRecord, AnAddressThatIsNotTextIsRefusedWithALine) {
    World world;
    engine::LogCapture log;
    world.engine.resources().Put(ads::RegionLookupSettings::RecordName, {{"PageAddress", 42}});
    EXPECT_EQ(ads::RegionLookupSettings::Load(world.engine.resources()).PageAddress, "");
    EXPECT_TRUE(log.Contains("has no text \"PageAddress\""));
}

// Starts each test with a fill rate of 0, so loads bring no advert until a test raises it. Blocks
// and banners are locals of the test body and are destroyed before the fixture's world, so the
// engine they were given outlives them.
class AlternativeFailures : public ::testing::Test {
protected:
    void SetUp() override {
        ads::MainThreadQueue::Initialize(world.engine);
        network().behaviour().FillRate = 0.0;
    }
    sdk::AlternativeAdNetwork& network() { return world.engine.Get<sdk::AlternativeAdNetwork>(); }
    // Each turn runs a frame and then waits for network events, so events from one wait are
    // handled by a frame in the next turn. Callers therefore need more than one turn for a result
    // to come through.
    void NetworkFrames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Frames(1);
            network().WaitForEvents();
        }
    }
    World world;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(AlternativeFailures, AFailedFirstInterstitialLoadStillCompletesStartUp) {
    int initialised = 0;
    ads::YandexMobileAdsInterstitialAd block(world.engine, analytics, "alt-int", [&] { ++initialised; });
    block.RequestInterstitial(false);
    NetworkFrames(3);
    EXPECT_EQ(initialised, 1);
    EXPECT_FALSE(block.InterstitialIsLoaded());
}

TEST_F(AlternativeFailures, ABannerReportsWhetherItsLastLoadBroughtOne) {
    ads::YandexMobileAdsBanner banner(world.engine, analytics, "alt-ban");
    banner.SetEnabled(true);
    banner.RequestBanner();
    NetworkFrames(3);
    EXPECT_FALSE(banner.IsLoaded());
    // The same banner object is asked again, so the answer has to follow the latest load and not
    // stay at the first failure.
    network().behaviour().FillRate = 1.0;
    banner.RequestBanner();
    NetworkFrames(3);
    EXPECT_TRUE(banner.IsLoaded());
}

TEST(InvariantDates, SpansCountLeapDaysAcrossTheCenturies) {
    struct Case {
        engine::DateTime from, to;
        double days;
    };
    // The 61 days are 1 to reach 1 January, 31 for January and 29 for February 2000. The last row
    // crosses a minute boundary, from 14:04:39 to 14:05:09, which is 30 seconds.
    const Case cases[] = {
        {{2000, 1, 1, 0, 0, 0, 0}, {2001, 1, 1, 0, 0, 0, 0}, 366},  // 2000 is a leap year
        {{1900, 1, 1, 0, 0, 0, 0}, {1901, 1, 1, 0, 0, 0, 0}, 365},  // 1900 is not
        {{1999, 12, 31, 0, 0, 0, 0}, {2000, 3, 1, 0, 0, 0, 0}, 61},
        {{2026, 12, 18, 14, 4, 39, 0}, {2026, 12, 18, 14, 5, 9, 0}, 30.0 / 86400},
    };
    // The later date is the first argument; swapping them would turn the sign. Days become seconds
    // at 86400 each, so 366 days are 31,622,400.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ads::SecondsBetween(c.to, c.from), c.days * 86400) << c.from.year << "-" << c.to.year;
}

TEST(MainThreadQueueCopies, ASecondQueueObjectStepsAsideWithoutClosingTheFirst) {
    World world;
    ads::MainThreadQueue::Initialize(world.engine);
    // This frame lets the first queue settle before a second one appears. The frame after the
    // second gives it time to step aside, so the callback is enqueued only once that removal could
    // have done harm.
    world.Frames(1);
    world.engine.CreateObject("Second Queue").AddComponent<ads::MainThreadQueue>();
    world.Frames(1);
    int ran = 0;
    ads::MainThreadQueue::Enqueue([&] { ++ran; });
    world.Frames(1);
    EXPECT_EQ(ran, 1) << "the copy's removal closed the live queue";
}
