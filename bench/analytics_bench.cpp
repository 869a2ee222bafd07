// Cost of one analytics Send through all four back-ends, against a 50 us target.
//
// The service is set up as on a device after start-up: the store on disk (SQLite, WAL),
// the four stand-in SDKs recording to their JSON-lines files, the console switched off
// as the game's remote loader leaves it. One call = build a fresh five-parameter map,
// count the event (a committed store write), add the common parameters, null check,
// convert and record the event in each back-end's form (four appends, one write(2) each).
//
// Files go to $PR_BENCH_DIR, else the system temp directory. Google Benchmark prints the
// headline number; a plain timing loop then prints mean, median, p99 and the ratio.
#include "analytics/Analytics.h"
#include "analytics/ScreenManager.h"
#include "analytics/SessionManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SqlitePrefs.h"

#include "bench/BenchTiming.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kTargetUs = 50.0;
constexpr int kOps = 20000;

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("pr-bench", "PR_BENCH_DIR") {}
};

// A ready analytics service on its own data directory.
class Service {
public:
    Service() : _engine(Options(_dir.path())) {
        auto screen = std::make_shared<analytics::ScreenManager>();
        screen->SetCurrentScreen("game");
        auto session = std::make_shared<analytics::SessionManager>(_engine);
        _analytics = std::make_unique<analytics::Analytics>(_engine, screen, session);
        _analytics->Initialize();
    }
    void Send(int i) {
        _analytics->Send("quest_solved", contracts::ParamMap{{"quest", std::string("FindRedPortal")},
                                                             {"number", int32_t{i & 63}},
                                                             {"seconds", 12.5f},
                                                             {"hint", (i & 1) == 1},
                                                             {"group", contracts::EnumValue{"PlacementType", "test", 2}}});
    }

private:
    static engine::EngineOptions Options(const fs::path& dir) {
        engine::EngineOptions o;
        o.prefs = std::make_unique<engine::SqlitePrefs>(dir);
        o.dataDir = dir;
        return o;
    }
    TempDir _dir;
    engine::Engine _engine;
    std::unique_ptr<analytics::Analytics> _analytics;
};

void BM_Send(benchmark::State& state) {
    Service service;
    int i = 0;
    for (auto _ : state) service.Send(++i);
}

using benchtiming::Timing;

Timing Measure() {
    Service service;
    return benchtiming::PerCall(kOps, [&](int i) { service.Send(i); });
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEnabled(false);
    benchmark::RegisterBenchmark("AnalyticsSend/four_back_ends", BM_Send)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Timing t = Measure();
    std::printf("Send, 5 parameters, 4 back-ends: mean %.2f us   median %.2f us   p99 %.2f us   (%d calls)\n",
                t.meanUs, t.medianUs, t.p99Us, kOps);
    std::printf("ratio to the %.0f us target: mean %.2f   median %.2f   p99 %.2f   (%s)\n", kTargetUs,
                t.meanUs / kTargetUs, t.medianUs / kTargetUs, t.p99Us / kTargetUs,
                t.meanUs <= kTargetUs ? "within target" : "over target");
    return 0;
}
