// Steps whose order callers rely on: a closed interstitial has already asked for the next
// advert when the caller's onEnd runs (the caller may show again at once), and a consent
// flow that fails hands control back before its error is written.
#include "AdsTestKit.h"
#include "ads/alternative/MainThreadQueue.h"
#include "ads/alternative/YandexMobileAdsInterstitialAd.h"
#include "ads/blocks/Interstitial.h"
#include "ads/consent/CmpManager.h"
#include "engine/core/Log.h"
#include "sdk/ads/AlternativeAdNetwork.h"
#include "sdk/ads/PrimaryAdNetwork.h"

#include <gtest/gtest.h>

using adstest::RecordingAnalytics;
using adstest::World;

namespace {

// Proves the order of steps by taking a count inside the caller's callback, because the state
// after the whole flow would look the same in either order. The interstitial test drives both
// networks through one shared interface and compares the number of interstitial loads requested by
// the time onEnd runs. The consent test makes the update fail and compares the error lines written
// before and after the callback.
size_t InterstitialLoads(const sdk::AdNetworkBase& network) {
    size_t n = 0;
    for (auto& l : network.loads()) n += l.format == sdk::AdFormat::Interstitial;
    return n;
}

}  // namespace

TEST(StepOrder, AClosedInterstitialReloadsBeforeTheCallersOnEndRuns) {
    for (bool alternative : {false, true}) {
        SCOPED_TRACE(alternative ? "alternative network" : "primary network");
        World world;
        ads::MainThreadQueue::Initialize(world.engine);
        auto analytics = std::make_shared<RecordingAnalytics>();
        // The two networks are different types, so one branch is cast to the shared base to give
        // the conditional expression a common type.
        sdk::AdNetworkBase& network = alternative
                                          ? static_cast<sdk::AdNetworkBase&>(world.engine.Get<sdk::AlternativeAdNetwork>())
                                          : world.engine.Get<sdk::PrimaryAdNetwork>();
        if (!alternative) world.engine.Get<sdk::PrimaryAdNetwork>().SetRaiseAdEventsOnMainThread(true);
        std::shared_ptr<contracts::IInterstitial> block;
        if (alternative)
            block = std::make_shared<ads::YandexMobileAdsInterstitialAd>(world.engine, analytics, "alt", nullptr);
        else
            block = std::make_shared<ads::Interstitial>(world.engine, "splash", "regular", analytics, nullptr);
        // A wait follows each frame, so events that arrive in it are handled by the next frame.
        // That is why loading and closing are given several turns.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                world.Frames(1);
                network.WaitForEvents();
            }
        };
        block->SetEnabled(true);
        block->RequestInterstitial(true);
        frames(2);
        ASSERT_TRUE(block->InterstitialIsLoaded());

        size_t loadsAtEnd = 0;
        int ends = 0;
        // The comma expression counts the call and takes the number of loads at that very moment.
        // The first request made it 1 and the reload makes it 2, so a reload asked for after onEnd
        // would leave 1 here.
        block->ShowInterstitial(
            "Game", [&] { ++ends, loadsAtEnd = InterstitialLoads(network); }, [] {}, true);
        frames(1);
        network.CloseShowing();
        frames(3);
        // Checked before the load count, because loadsAtEnd keeps its initial 0 if onEnd never
        // ran, and that would read as a wrong order.
        ASSERT_EQ(ends, 1);
        EXPECT_EQ(loadsAtEnd, 2u) << "onEnd ran before the reload was asked for";
    }
}

TEST(StepOrder, AFailedConsentFlowCallsBackBeforeItLogsTheError) {
    World world;
    world.engine.resources().Put("Consent Settings", {{"FormAvailable", true},
                                                      {"ConsentRequired", true},
                                                      {"ResponseDelaySeconds", 0},
                                                      {"UpdateFails", true}});
    engine::LogCapture log;
    ads::CmpManager cmp(world.engine);
    int ends = 0;
    // The expected count is 0, so the variable starts at a value that cannot pass by accident. The
    // callback resets it before counting.
    size_t errorsAtEnd = 99;
    cmp.Request([&] {
        ++ends;
        errorsAtEnd = 0;
        for (auto& line : log.Lines()) errorsAtEnd += line.level == engine::LogLevel::Error;
    });
    world.Frames(4);
    ASSERT_EQ(ends, 1);
    EXPECT_EQ(errorsAtEnd, 0u) << "the error was written before the caller got control back";
    // Counting again after the flow shows that the error is written in the end. Without this, a
    // flow that never logged anything would also pass the check for 0 inside the callback.
    size_t errors = 0;
    for (auto& line : log.Lines()) errors += line.level == engine::LogLevel::Error;
    EXPECT_EQ(errors, 1u);
}
