// Cost of one committed store write, against a whole-file rewrite and against bare SQLite.
//
//   ours      SqlitePrefs::SetInt on a store of N keys (--keys N, default 500)
//   baseline  rewrite a prepared N-key file to a temp file and rename it over the old one
//   floor     a bare prepared upsert in WAL mode with the store's pragmas
//   (floor with synchronous=FULL is shown too: the price of an fsync per write)
//
// Files go to $PR_BENCH_DIR, else the system temp directory. Google Benchmark prints the
// headline numbers; a plain timing loop then prints median, p99 and the ratios, and the
// cost curve of ours against the baseline at 100, 1,000 and 10,000 keys.
#include "engine/store/SqlitePrefs.h"

#include "bench/BenchTiming.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

int kKeys = 500;  // set once from --keys before anything runs

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("quest.progress." + std::to_string(i));
    return keys;
}

// Takes "--keys N" or "--keys=N" out of argv, so Google Benchmark does not see it.
void TakeKeysFlag(int& argc, char** argv) {
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--keys" && i + 1 < argc) {
            kKeys = std::max(1, std::atoi(argv[++i]));
        } else if (arg.rfind("--keys=", 0) == 0) {
            kKeys = std::max(1, std::atoi(arg.c_str() + 7));
        } else {
            argv[out++] = argv[i];
        }
    }
    argc = out;
}

struct TempDir : testsupport::TempDir {
    TempDir() : testsupport::TempDir("pr-bench", "PR_BENCH_DIR") {}
};

// One write, repeatable; each implementation cycles through the same 500 keys.
class Writer {
public:
    virtual ~Writer() = default;
    virtual void Write(int i) = 0;
};

class OursWriter : public Writer {
public:
    OursWriter() : _keys(Keys()), _store(_dir.path()) {
        for (int i = 0; i < kKeys; ++i) _store.SetInt(_keys[i], i);
    }
    void Write(int i) override { _store.SetInt(_keys[i % kKeys], i); }

private:
    TempDir _dir;
    std::vector<std::string> _keys;
    engine::SqlitePrefs _store;
};

class RewriteWriter : public Writer {
public:
    RewriteWriter() : _file(_dir.path() / "prefs.txt"), _tmp(_dir.path() / "prefs.txt.tmp") {
        for (const std::string& key : Keys()) _bytes += key + "\tint\t" + std::to_string(key.size() * 7919) + "\n";
        Write(0);
    }
    void Write(int) override {
        int fd = open(_tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, _bytes.data(), _bytes.size()) != static_cast<ssize_t>(_bytes.size()))
            throw std::runtime_error("write failed");
        close(fd);
        if (rename(_tmp.c_str(), _file.c_str()) != 0) throw std::runtime_error("rename failed");
    }

private:
    TempDir _dir;
    fs::path _file, _tmp;
    std::string _bytes;
};

class BareSqliteWriter : public Writer {
public:
    explicit BareSqliteWriter(const char* synchronous) : _keys(Keys()) {
        sqlite3* db = nullptr;
        sqlite3_open((_dir.path() / "prefs.sqlite3").c_str(), &db);
        _db.reset(db);
        Exec("PRAGMA journal_mode=WAL");
        Exec(synchronous);
        Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)");
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v3(db,
                           "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
        _upsert.reset(stmt);
        for (int i = 0; i < kKeys; ++i) Write(i);
    }
    void Write(int i) override {
        const std::string& key = _keys[i % kKeys];
        sqlite3_bind_text(_upsert.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_text(_upsert.get(), 2, "int", 3, SQLITE_STATIC);
        sqlite3_bind_int64(_upsert.get(), 3, i);
        if (sqlite3_step(_upsert.get()) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(_db.get()));
        sqlite3_reset(_upsert.get());
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(_db.get()));
    }

    TempDir _dir;
    std::vector<std::string> _keys;
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> _db{nullptr, &sqlite3_close};
    std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> _upsert{nullptr, &sqlite3_finalize};
};

struct Contender {
    const char* name;
    std::function<std::unique_ptr<Writer>()> make;
    int ops;  // the fsync variant is far slower; fewer ops keep the run short
};

const std::vector<Contender>& Contenders() {
    static const std::vector<Contender> all = {
        {"ours", [] { return std::make_unique<OursWriter>(); }, 20000},
        {"baseline", [] { return std::make_unique<RewriteWriter>(); }, 20000},
        {"floor", [] { return std::make_unique<BareSqliteWriter>("PRAGMA synchronous=NORMAL"); }, 20000},
        {"floor_full", [] { return std::make_unique<BareSqliteWriter>("PRAGMA synchronous=FULL"); }, 1000},
    };
    return all;
}

void BM_Write(benchmark::State& state, const Contender* c) {
    auto writer = c->make();
    int i = 0;
    for (auto _ : state) writer->Write(++i);
}

using benchtiming::Timing;

Timing Measure(const Contender& c) {
    auto writer = c.make();
    return benchtiming::PerCall(c.ops, [&](int i) { writer->Write(i); });
}

}  // namespace

int main(int argc, char** argv) {
    TakeKeysFlag(argc, argv);
    for (const Contender& c : Contenders())
        benchmark::RegisterBenchmark((std::string("StoreWrite/") + c.name).c_str(), BM_Write, &c)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::vector<Timing> t;
    for (const Contender& c : Contenders()) {
        t.push_back(Measure(c));
        std::printf("%-10s mean %8.2f us   median %8.2f us   p99 %8.2f us   (%d ops)\n", c.name, t.back().meanUs,
                    t.back().medianUs, t.back().p99Us, c.ops);
    }
    const Timing& ours = t[0];
    const Timing& baseline = t[1];
    const Timing& floor = t[2];
    std::printf("baseline/ours  mean %.1fx  median %.1fx  p99 %.1fx   (target >= 10x)\n", baseline.meanUs / ours.meanUs,
                baseline.medianUs / ours.medianUs, baseline.p99Us / ours.p99Us);
    std::printf("ours/floor     mean %.2fx  median %.2fx  p99 %.2fx   (target <= 2x)\n", ours.meanUs / floor.meanUs,
                ours.medianUs / floor.medianUs, ours.p99Us / floor.p99Us);
    std::printf("ours p99       %.1f us                  (target < 100 us)\n", ours.p99Us);
    // Lines for scripts/bench.sh: value, its baseline, their ratio and the target.
    for (auto [what, o, b] : {std::tuple{"mean", ours.meanUs, baseline.meanUs}, std::tuple{"median", ours.medianUs, baseline.medianUs},
                              std::tuple{"p99", ours.p99Us, baseline.p99Us}})
        std::printf("BENCH figure=store_write_%s_vs_rewrite value=%.4g unit=us baseline=%.4g ratio=%.4g target=ratio>=10\n", what,
                    o, b, b / o);
    std::printf("BENCH figure=store_write_mean_vs_floor value=%.4g unit=us baseline=%.4g ratio=%.4g target=ratio<=2\n",
                ours.meanUs, floor.meanUs, ours.meanUs / floor.meanUs);
    std::printf("BENCH figure=store_write_p99 value=%.4g unit=us baseline=%.4g ratio=%.4g target=value<100\n", ours.p99Us,
                floor.p99Us, ours.p99Us / floor.p99Us);
    std::printf("floor_full/floor  mean %.1fx  median %.1fx  p99 %.1fx: the price of synchronous=FULL\n",
                t[3].meanUs / floor.meanUs, t[3].medianUs / floor.medianUs, t[3].p99Us / floor.p99Us);

    // The whole-file rewrite grows with the store; a committed row write should not.
    std::printf("\ncost curve (%d keys in the headline above)\n", kKeys);
    std::printf("%8s %12s %12s %12s %14s %14s %14s\n", "keys", "ours mean", "ours p99", "base mean", "base/ours mean",
                "base/ours med", "base/ours p99");
    const int headline = kKeys;
    for (int keys : {100, 1000, 10000}) {
        kKeys = keys;
        const int ops = std::clamp(2000000 / keys, 200, 20000);
        Timing o = Measure({"ours", Contenders()[0].make, 20000});
        Timing b = Measure({"baseline", Contenders()[1].make, ops});
        std::printf("%8d %9.2f us %9.2f us %9.2f us %13.1fx %13.1fx %13.1fx\n", keys, o.meanUs, o.p99Us, b.meanUs,
                    b.meanUs / o.meanUs, b.medianUs / o.medianUs, b.p99Us / o.p99Us);
    }
    kKeys = headline;
    return 0;
}
