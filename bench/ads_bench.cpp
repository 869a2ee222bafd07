// ShowInterstitial per call, through the limitation check (the stored launch time read and
// parsed) and the event sends, against building one two-entry parameter map.
#include "ads/HalvaneAdsSettings.h"
#include "ads/blocks/Interstitial.h"
#include "ads/blocks/Limitations.h"
#include "contracts/IAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include "bench/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Takes every event and keeps only a count, so the cost measured is the library's.
class CountingAnalytics : public contracts::IAnalytics {
public:
    void Initialize() override {}
    // Grows by the number of parameters, not by one: a two-entry event adds 2, an event without
    // parameters adds 1 through the overload below.
    void Send(const std::string&, const contracts::ParamMap& parameters, bool) override { sent += parameters.size(); }
    void Send(const std::string&, bool) override { ++sent; }
    bool ShouldSendSessionStart() override { return false; }
    bool GetIsFirstLaunch() override { return false; }
    void SetIsFirstLaunch(bool) override {}
    engine::SubscriptionId SubscribeOnInitialize(std::function<void()>) override { return 0; }
    void UnsubscribeOnInitialize(engine::SubscriptionId) override {}
    size_t sent = 0;
};

// One engine with an interstitial block and the limitation check set over it. The press limit
// picks the path under test, and the two callback counters show which one was taken: main expects
// fails to move with a limit of 0 and ends with a limit of 2.
struct Bench {
    explicit Bench(int clicksLimit) {
        // Console output would otherwise be timed along with the show.
        engine::Log::SetEnabled(false);
        // Gives the check a stored time to read and parse. It lies years back, so the elapsed time
        // is large.
        engine.prefs().SetString(ads::Limitations::InterstitialTimer, "01/01/2020 00:00:00");
        ads::HalvaneAdsSettings settings;
        settings.ClicksLimit = clicksLimit;
        block = std::make_shared<ads::Interstitial>(engine, "splash", "regular", analytics, nullptr);
        // Show never calls this object. It is handed the block here and held as a member so that
        // it lives as long as the block is used.
        limitations = std::make_unique<ads::Limitations>(
            engine, settings, std::vector<std::shared_ptr<contracts::IInterstitialBase>>{block});
    }
    // Nothing is loaded, so a show that passes the checks sends "ad_int_trig" and "ad_int_fail".
    void Show() {
        // The callbacks capture this, so a Bench has to stay where it was built while a show may
        // still call them.
        block->ShowInterstitial(
            "Game", [this] { ++ends; }, [this] { ++fails; }, false);
    }

    // Declared first and so destroyed last, after the block and the limitations that were built on
    // it.
    engine::Engine engine;
    std::shared_ptr<CountingAnalytics> analytics = std::make_shared<CountingAnalytics>();
    std::shared_ptr<ads::Interstitial> block;
    std::unique_ptr<ads::Limitations> limitations;
    size_t ends = 0, fails = 0;
};

void BM_ShowPassingChecks(benchmark::State& state) {
    Bench b(0);
    for (auto _ : state) b.Show();
    // Makes the count observable, so the compiler cannot drop the work that leads to it.
    benchmark::DoNotOptimize(b.analytics->sent);
}
BENCHMARK(BM_ShowPassingChecks);

void BM_ShowDeclinedByPresses(benchmark::State& state) {
    Bench b(2);
    for (auto _ : state) b.Show();
    benchmark::DoNotOptimize(b.ends);
}
BENCHMARK(BM_ShowDeclinedByPresses);

void BM_TwoEntryParamMap(benchmark::State& state) {
    const std::string screen = "Game", id = "regular";
    for (auto _ : state) {
        contracts::ParamMap m{{"to_screen", screen}, {"placement_id", id}};
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_TwoEntryParamMap);

template <class F>
double NsPerOp(F&& f) {
    // One clock pair spans all 200,000 calls, so its own cost vanishes in the mean: 0.1 s in total
    // reads as 500 ns per call.
    return benchtiming::NsPerOp(200'000, f);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Bench passing(0), declined(2);
    const std::string screen = "Game", id = "regular";
    // The baseline for both ratios. The value strings are made outside the lambda, so a round pays
    // for copying them into the map but not for creating them from literals.
    const double map = NsPerOp([&] {
        contracts::ParamMap m{{"to_screen", screen}, {"placement_id", id}};
        benchmark::DoNotOptimize(m);
    });
    const double shown = NsPerOp([&] { passing.Show(); });
    const double refused = NsPerOp([&] { declined.Show(); });
    std::printf(
        "ShowInterstitial past the limitation check with two event sends: %.0f ns per call (%.1fx a two-entry "
        "parameter map, %.0f ns)\n",
        shown, shown / map, map);
    std::printf("ShowInterstitial declined by the limitation check: %.0f ns per call (%.1fx the map)\n", refused,
                refused / map);
    // Lines for scripts/bench.sh (no target was set for these figures).
    std::printf("BENCH figure=show_interstitial_admitted value=%.4g unit=ns baseline=%.4g ratio=%.4g target=none\n", shown, map,
                shown / map);
    std::printf("BENCH figure=show_interstitial_declined value=%.4g unit=ns baseline=%.4g ratio=%.4g target=none\n", refused,
                map, refused / map);
    // Tested after the figures are printed, so a run on the wrong path still shows its numbers but
    // ends with status 1. A single hit on each counter is enough to pass.
    if (passing.fails == 0 || declined.ends == 0) {
        std::fprintf(stderr, "the benchmark did not take the paths it measures\n");
        return 1;
    }
    return 0;
}
