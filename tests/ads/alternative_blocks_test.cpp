// The alternative network's blocks: its events come from the network's own thread and are
// handled on the main thread in the next frame, through the main-thread queue.
#include "AdsTestKit.h"
#include "ads/alternative/MainThreadQueue.h"
#include "ads/alternative/YandexMobileAdsBanner.h"
#include "ads/alternative/YandexMobileAdsInterstitialAd.h"
#include "ads/alternative/YandexMobileAdsRewardedAd.h"
#include "sdk/ads/AlternativeAdNetwork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using adstest::RecordingAnalytics;
using adstest::World;
using Lines = std::vector<std::string>;

namespace {

// Each test builds its blocks as locals, so they are destroyed before the fixture's world, whose
// engine they were given.
class AlternativeBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        ads::MainThreadQueue::Initialize(world.engine);
        world.Frames(1);  // the queue starts
    }
    sdk::AlternativeAdNetwork& network() { return world.engine.Get<sdk::AlternativeAdNetwork>(); }
    // One frame in which the network acts, then its thread has raised what it had to.
    void NetworkFrame() {
        // The order matters: the frame lets the network act, and the wait then makes sure its
        // thread has finished raising events. Whatever that put on the main-thread queue stays
        // there until another frame, so tests that look at handled events follow this with
        // world.Frames(1).
        world.Frames(1);
        network().WaitForEvents();
    }

    World world;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

TEST_F(AlternativeBlocks, NetworkEventsFromAnotherThreadAreHandledOnTheMainThreadInTheNextFrame) {
    // A default-constructed id names no thread, so it doubles as "the callback has not run yet".
    std::thread::id completedOn;
    ads::YandexMobileAdsInterstitialAd block(world.engine, analytics, "alt-int",
                                             [&] { completedOn = std::this_thread::get_id(); });
    block.RequestInterstitial(true);
    NetworkFrame();  // the load completes; the network's thread raises "loaded" and it is queued
    EXPECT_NE(network().eventThreadId(), std::this_thread::get_id());
    // Rules out the default id, which would make the inequality above hold without any event
    // having been raised.
    EXPECT_NE(network().eventThreadId(), std::thread::id{});
    EXPECT_EQ(completedOn, std::thread::id{}) << "not handled on the network's thread";
    EXPECT_EQ(ads::MainThreadQueue::Pending(), 1u);
    world.Frames(1);
    EXPECT_EQ(completedOn, std::this_thread::get_id());
}

TEST_F(AlternativeBlocks, DisabledInterstitialStillLoadsCompletesStartUpAndOnlyFails) {
    int initialised = 0;
    ads::YandexMobileAdsInterstitialAd block(world.engine, analytics, "alt-int", [&] { ++initialised; });
    // Disabling this block stops shows but not loads: the request below still reaches the network,
    // fills, and completes start-up through the queue.
    block.SetEnabled(false);
    block.RequestInterstitial(false);
    NetworkFrame();
    world.Frames(1);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(block.InterstitialIsLoaded());
    int ends = 0, fails = 0;
    block.ShowInterstitial(
        "Game", [&] { ++ends; }, [&] { ++fails; }, true);
    // The failure callback runs inside ShowInterstitial, with no frame in between, and a disabled
    // block sends no events for it.
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(analytics->sent.empty());
}

TEST_F(AlternativeBlocks, ALoadFailureMessageStaysOnEveryLaterFailEvent) {
    ads::YandexMobileAdsInterstitialAd block(world.engine, analytics, "alt-int", nullptr);
    block.SetEnabled(true);
    // With a fill rate of 0 the load fails and carries the text set on the next line, which the
    // block keeps for its fail events.
    network().behaviour().FillRate = 0;
    network().behaviour().LoadFailureMessage = "no ads for this region";
    block.RequestInterstitial(false);
    NetworkFrame();
    world.Frames(1);
    network().behaviour().FillRate = 1;
    block.RequestInterstitial(false);  // this one loads
    NetworkFrame();
    world.Frames(1);
    int ends = 0, fails = 0;
    block.ShowInterstitial(
        "Game", [&] { ++ends; }, [&] { ++fails; }, true);
    // The counter is already stored while the advert is on screen; the "ad_int_show" event follows
    // later, with the close step.
    EXPECT_EQ(world.engine.prefs().GetInt(ads::YandexMobileAdsInterstitialAd::InterstitialCounterKey), 1);

    network().behaviour().LoadDelaySeconds = 1;  // the reload after the close takes a while
    network().CloseShowing();
    network().WaitForEvents();
    world.Frames(1);  // close step: reload, "ad_int_show", onEnd
    EXPECT_EQ(ends, 1);
    // The one-second load started by the close is still running, so nothing is loaded and this
    // show fails. The successful load in between did not clear the first failure's text, which is
    // why the Menu event still carries it.
    block.ShowInterstitial(
        "Menu", [&] { ++ends; }, [&] { ++fails; }, true);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(
        analytics->Lines(),
        (Lines{"ad_int_trig{to_screen=Game, placement_id=alt-int}",
               "ad_int_start{to_screen=Game, placement_id=alt-int}",
               "ad_int_show{to_screen=Game, placement_id=alt-int}", "ad_int_trig{to_screen=Menu, placement_id=alt-int}",
               "ad_int_fail{to_screen=Menu, placement_id=alt-int, message=no ads for this region}"}));
}

TEST_F(AlternativeBlocks, AWatchedVideoGrantsTheRewardInTheFrameAfterTheNetworkSaysSo) {
    ads::YandexMobileAdsRewardedAd block(world.engine, "alt-rew", analytics);
    int rewards = 0;
    block.RequestRewardedVideo();
    NetworkFrame();
    // No second frame is needed here: the rewarded block reports its advert as loaded once the
    // network's thread is done, while the banner's IsLoaded stays false until the main thread has
    // run the load step.
    ASSERT_TRUE(block.RewardIsLoaded());
    block.ShowReward(
        "Chosen finger",
        [&] {
            EXPECT_EQ(analytics->Names().back(), "ad_rew_show") << "the event and the counter come first";
            EXPECT_EQ(world.engine.prefs().GetInt(ads::YandexMobileAdsRewardedAd::RewardedCounterKey), 1);
            ++rewards;
        },
        nullptr);
    world.Seconds(4.9);
    ASSERT_TRUE(network().showing());
    // Goes one frame at a time and stops at the frame in which the network marks the reward as
    // earned. Running on would also drain the queue and hide the one-frame delay checked below.
    for (int i = 0; i < 30 && !network().showing()->rewardEarned; ++i) world.Frames(1);
    ASSERT_TRUE(network().showing()->rewardEarned);
    // Without this wait a count of 0 could merely mean that the network's thread had not raised
    // the reward yet, and the next frame could miss it.
    network().WaitForEvents();
    EXPECT_EQ(rewards, 0) << "queued, not yet run";
    world.Frames(1);
    EXPECT_EQ(rewards, 1);
    network().CloseShowing();
    // The dismissal takes the same two steps as the other events, one frame for the network and
    // one for the queue. It must not grant the reward a second time.
    NetworkFrame();
    world.Frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(analytics->Lines(), (Lines{"ad_rew_start{reward=Chosen finger, placement_id=alt-rew}",
                                         "ad_rew_show{reward=Chosen finger, placement_id=alt-rew}"}));
    EXPECT_EQ(network().loads().size(), 3u) << "the first load, one after the reward, one after the dismissal";
}

TEST_F(AlternativeBlocks, RewardedFailCarriesTheLoadFailureMessage) {
    ads::YandexMobileAdsRewardedAd block(world.engine, "alt-rew", analytics);
    int notLoaded = 0;
    // Nothing has been requested yet, so the callback runs at once and the event has no message.
    // The second show comes after a failed load and therefore has one.
    block.ShowReward("Advice", nullptr, [&] { ++notLoaded; });
    network().behaviour().FillRate = 0;
    block.RequestRewardedVideo();
    NetworkFrame();
    world.Frames(1);
    block.ShowReward("Skip", nullptr, [&] { ++notLoaded; });
    EXPECT_EQ(notLoaded, 2);
    EXPECT_EQ(analytics->Lines(), (Lines{"ad_rew_fail{reward=Advice, placement_id=alt-rew}",
                                         "ad_rew_fail{reward=Skip, placement_id=alt-rew, message=No fill.}"}));
}

TEST_F(AlternativeBlocks, BannerReportsAFixedHeightAndEnablingHidesIt) {
    ads::YandexMobileAdsBanner banner(world.engine, analytics, "alt-ban");
    std::vector<bool> told;
    banner.AddBannerShowListener([&](bool shown) { told.push_back(shown); });
    int loads = 0;
    banner.SubscribeOnBannerLoad([&] { ++loads; });
    // The height is 100 before any load and still 100 once the banner is shown, so it does not
    // depend on the advert, unlike the primary banner's height.
    EXPECT_EQ(banner.GetBannerHeight(), 100);

    banner.SetEnabled(true);
    // Enabling tells the listeners "false" straight away, before anything has been requested.
    EXPECT_EQ(told, (std::vector<bool>{false}));
    banner.RequestBanner();
    NetworkFrame();
    EXPECT_FALSE(banner.IsLoaded()) << "not before the main thread has run the load step";
    world.Frames(1);
    EXPECT_TRUE(banner.IsLoaded());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(analytics->Lines(), (Lines{"ad_ban_start{placement_id=alt-ban}"}));
    banner.ShowBanner();
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_EQ(banner.GetBannerHeight(), 100);
}

TEST(MainThreadQueue, WorkQueuedByACallbackOrAnotherThreadRunsInOrderWithoutDeadlock) {
    World world;
    ads::MainThreadQueue::Initialize(world.engine);
    ads::MainThreadQueue::Initialize(world.engine);  // a second call keeps the first queue
    world.Frames(1);
    std::vector<int> ran;
    // Work 1 queues work 3 while the drain is running. Work 2 is already waiting by then, so the
    // order is 1, 2, 3. A queue that held a plain lock while running its work would block on this
    // inner call.
    ads::MainThreadQueue::Enqueue([&] {
        ran.push_back(1);
        ads::MainThreadQueue::Enqueue([&] { ran.push_back(3); });  // runs in this same drain
    });
    // Null work must neither stop the drain nor stay pending: 2 still runs after it and Pending()
    // ends at 0.
    ads::MainThreadQueue::Enqueue(nullptr);
    ads::MainThreadQueue::Enqueue([&] { ran.push_back(2); });
    std::atomic<int> fromThreads{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) ads::MainThreadQueue::Enqueue([&] { ++fromThreads; });
        });
    // Joining before the frame puts all 4 x 250 = 1000 increments in the queue ahead of the drain,
    // so one frame is enough and the count is exact.
    for (auto& t : threads) t.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs outside a frame";
    world.Frames(1);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fromThreads.load(), 1000);
    EXPECT_EQ(ads::MainThreadQueue::Pending(), 0u);
    // The queue lives on a root object of the engine, so a second Initialize that built another
    // queue would show up here as a second root of that name.
    int queues = 0;
    for (auto* root : world.engine.Roots()) queues += root->name == "Main Thread Queue";
    EXPECT_EQ(queues, 1);
}

}  // namespace
