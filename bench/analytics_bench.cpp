// Cost of one analytics Send through all four back-ends, against a 50 us target.
//
// The service is set up as on a device after start-up: the store on disk (SQLite, WAL),
// the four stand-in SDKs recording to their JSON-lines files, the console switched off
// as the game's remote loader leaves it. One call = build a fresh five-parameter map,
// count the event (a committed store write), add the common parameters, null check,
// convert and record the event in each back-end's form (four appends, one write(2) each).
//
// The floor, measured in the same run: the system work a Send cannot avoid, done bare (one
// upsert in a WAL-mode SQLite file with the store's pragmas, four write(2) calls of lines as
// long as the back-ends'). The store holds --keys N other keys (default 500); the cost curve
// at 100, 1,000 and 10,000 keys follows the headline.
//
// Files go to $PR_BENCH_DIR, else the system temp directory. Google Benchmark prints the
// headline number; a plain timing loop then prints mean, median, p99 and the ratios.
#include "analytics/Analytics.h"
#include "analytics/ScreenManager.h"
#include "analytics/SessionManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SqlitePrefs.h"

#include "bench/BenchTiming.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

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
int kKeys = 500;  // other keys in the store, set once from --keys

// Takes "--keys N" or "--keys=N" out of argv, so Google Benchmark does not see it.
void TakeKeysFlag(int& argc, char** argv) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--keys" && i + 1 < argc)
            kKeys = std::max(0, std::atoi(argv[++i]));
        else if (arg.rfind("--keys=", 0) == 0)
            kKeys = std::max(0, std::atoi(arg.c_str() + 7));
        else
            argv[out++] = argv[i];
    }
    argc = out;
}

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("pr-bench", "PR_BENCH_DIR") {}
};

// A ready analytics service on its own data directory.
class Service {
public:
    Service() : _engine(Options(_dir.path())) {
        for (int i = 0; i < kKeys; ++i) _engine.prefs().SetInt("quest.progress." + std::to_string(i), i);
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

// The bare system work of one Send.
class Floor {
public:
    Floor() {
        sqlite3* db = nullptr;
        sqlite3_open((_dir.path() / "prefs.sqlite3").c_str(), &db);
        _db.reset(db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v3(db,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, 'int', ?2) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        _upsert.reset(stmt);
        for (int i = 0; i < kKeys; ++i) Upsert("quest.progress." + std::to_string(i), i);
        for (int f = 0; f < 4; ++f) {
            _fds[f] = open((_dir.path() / ("log" + std::to_string(f))).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC,
                           0600);
            if (_fds[f] < 0) throw std::runtime_error("cannot open a floor log");
        }
        // About as long as the back-ends' lines for the event above.
        _line = std::string(330, 'x') + "\n";
    }
    ~Floor() {
        for (int fd : _fds) close(fd);
    }
    void Send(int i) {
        Upsert("quest_solved", i);
        for (int fd : _fds)
            if (write(fd, _line.data(), _line.size()) != static_cast<ssize_t>(_line.size()))
                throw std::runtime_error("floor write failed");
    }

private:
    void Upsert(const std::string& key, int value) {
        sqlite3_bind_text(_upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(_upsert.get(), 2, value);
        if (sqlite3_step(_upsert.get()) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(_db.get()));
        sqlite3_reset(_upsert.get());
    }
    TempDir _dir;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> _db{nullptr, &sqlite3_close};
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> _upsert{nullptr, &sqlite3_finalize};
    int _fds[4] = {-1, -1, -1, -1};
    std::string _line;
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

Timing MeasureFloor() {
    Floor floor;
    return benchtiming::PerCall(kOps, [&](int i) { floor.Send(i); });
}

}  // namespace

int main(int argc, char** argv) {
    TakeKeysFlag(argc, argv);
    engine::Log::SetEnabled(false);
    benchmark::RegisterBenchmark("AnalyticsSend/four_back_ends", BM_Send)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Timing t = Measure();
    Timing f = MeasureFloor();
    std::printf("Send, 5 parameters, 4 back-ends, %d keys: mean %.2f us   median %.2f us   p99 %.2f us   (%d calls)\n",
                kKeys, t.meanUs, t.medianUs, t.p99Us, kOps);
    std::printf("floor (1 upsert + 4 writes):            mean %.2f us   median %.2f us   p99 %.2f us\n", f.meanUs,
                f.medianUs, f.p99Us);
    std::printf("ours/floor: mean %.2fx   median %.2fx   p99 %.2fx\n", t.meanUs / f.meanUs, t.medianUs / f.medianUs,
                t.p99Us / f.p99Us);
    std::printf("ratio to the %.0f us target: mean %.2f   median %.2f   p99 %.2f   (%s)\n", kTargetUs,
                t.meanUs / kTargetUs, t.medianUs / kTargetUs, t.p99Us / kTargetUs,
                t.meanUs <= kTargetUs ? "within target" : "over target");
    // One line for scripts/bench.sh: the send against its floor, and the target on the mean.
    std::printf("BENCH figure=analytics_send_mean value=%.4g unit=us baseline=%.4g ratio=%.4g target=value<=%.0f\n", t.meanUs,
                f.meanUs, t.meanUs / f.meanUs, kTargetUs);

    std::printf("\ncost curve (keys in the store)\n%8s %12s %12s %12s %12s\n", "keys", "mean", "p99", "floor mean",
                "ours/floor");
    const int headline = kKeys;
    for (int keys : {100, 1000, 10000}) {
        kKeys = keys;
        Timing o = Measure();
        Timing b = MeasureFloor();
        std::printf("%8d %9.2f us %9.2f us %9.2f us %11.2fx\n", keys, o.meanUs, o.p99Us, b.meanUs, o.meanUs / b.meanUs);
    }
    kKeys = headline;
    return 0;
}
