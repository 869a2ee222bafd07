// A load that brings no advert is not tried again: on either network, interstitial and
// rewarded blocks wait for the next request (a close, a show failure, the caller) instead of
// hammering the network.
#include "AdsTestKit.h"
#include "ads/alternative/MainThreadQueue.h"
#include "ads/alternative/YandexMobileAdsInterstitialAd.h"
#include "ads/alternative/YandexMobileAdsRewardedAd.h"
#include "ads/blocks/Interstitial.h"
#include "ads/blocks/Rewarded.h"
#include "sdk/ads/AlternativeAdNetwork.h"
#include "sdk/ads/PrimaryAdNetwork.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using adstest::RecordingAnalytics;
using adstest::World;

namespace {

// Reads the load list of the common base class, so it serves both networks. The comparison yields
// 0 or 1, which is added to the count.
size_t LoadsOf(const sdk::AdNetworkBase& network, sdk::AdFormat format) {
    size_t n = 0;
    for (auto& l : network.loads()) n += l.format == format;
    return n;
}

}  // namespace

TEST(LoadFailure, AFailedLoadIsNotRetriedOnEitherNetwork) {
    struct Case {
        const char* name;
        bool alternative;
        sdk::AdFormat format;
        // Builds the block and asks for one advert; the block is kept alive by the holder.
        std::function<std::shared_ptr<void>(World&, std::shared_ptr<RecordingAnalytics>)> request;
    };
    const Case cases[] = {
        {"primary interstitial", false, sdk::AdFormat::Interstitial,
         [](World& w, auto analytics) {
             auto b = std::make_shared<ads::Interstitial>(w.engine, "s", "r", analytics, nullptr);
             b->RequestInterstitial(true);
             return std::shared_ptr<void>(b);
         }},
        {"primary rewarded", false, sdk::AdFormat::Rewarded,
         [](World& w, auto analytics) {
             auto b = std::make_shared<ads::Rewarded>(w.engine, "v", analytics);
             b->RequestRewardedVideo();
             return std::shared_ptr<void>(b);
         }},
        {"alternative interstitial", true, sdk::AdFormat::Interstitial,
         [](World& w, auto analytics) {
             auto b = std::make_shared<ads::YandexMobileAdsInterstitialAd>(w.engine, analytics, "i", nullptr);
             b->RequestInterstitial(false);
             return std::shared_ptr<void>(b);
         }},
        {"alternative rewarded", true, sdk::AdFormat::Rewarded,
         [](World& w, auto analytics) {
             auto b = std::make_shared<ads::YandexMobileAdsRewardedAd>(w.engine, "v", analytics);
             b->RequestRewardedVideo();
             return std::shared_ptr<void>(b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // Set up before the block exists, because the alternative network's events reach its
        // blocks through this queue.
        ads::MainThreadQueue::Initialize(world.engine);
        // The cast gives both branches of the conditional a common type; two references to
        // different derived classes would not compile here.
        sdk::AdNetworkBase& network = c.alternative ? static_cast<sdk::AdNetworkBase&>(world.engine.Get<sdk::AlternativeAdNetwork>())
                                                    : world.engine.Get<sdk::PrimaryAdNetwork>();
        // Set before the request, so the very first load already finds nothing.
        network.behaviour().FillRate = 0.0;
        if (!c.alternative) world.engine.Get<sdk::PrimaryAdNetwork>().SetRaiseAdEventsOnMainThread(true);
        // Holding the result keeps the block alive through the loop. A block destroyed here could
        // not retry, and the test would pass without proving anything.
        auto block = c.request(world, std::make_shared<RecordingAnalytics>());
        // Thirty frames give a retry time to show. The wait in each round lets a failure raised on
        // the network's thread reach the queue, so it is handled in the following frame.
        for (int i = 0; i < 30; ++i) {
            world.Frames(1);
            network.WaitForEvents();
        }
        // Exactly one load: 0 would mean that the request never reached the network, 2 or more
        // that the failure was retried.
        EXPECT_EQ(LoadsOf(network, c.format), 1u);
    }
}
