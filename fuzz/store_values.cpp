// Stored values read under every kind: a store file is written with rows of any declared
// kind and any SQLite value type, opened by the game's store, and every key is read as an
// int, a float and a string. A row reads back only under its own kind and only when its
// value is of that kind; everything else gives the default. A value written over a row of
// the wrong kind is kept, and the rows not written survive a reopen unchanged.
#include "engine/store/SqlitePrefs.h"
#include "fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace {

using Expected = std::variant<int, float, std::string, std::monostate>;  // monostate: unreadable

std::filesystem::path StoreDir() { return fuzz::ScratchDir() / "store"; }

void Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "setup failed: %s\n", err ? err : "?");
        std::abort();
    }
}

// Writes the rows the input describes; returns what each key must read as.
std::map<std::string, Expected> WriteRows(FuzzedDataProvider& in, const std::filesystem::path& file) {
    std::map<std::string, Expected> model;
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
    Exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value)");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    const int rows = in.ConsumeIntegralInRange(0, 8);
    for (int r = 0; r < rows && in.remaining_bytes() > 0; ++r) {
        const bool noKey = in.ConsumeIntegralInRange(0, 15) == 0;
        const std::string key = in.ConsumeRandomLengthString(12);
        static const char* const kKinds[] = {"int", "float", "string", "bool", "INT", ""};
        const int kindPick = in.ConsumeIntegralInRange(0, 7);
        std::string kind = kindPick < 6 ? kKinds[kindPick] : in.ConsumeRandomLengthString(8);
        const bool nullKind = kindPick == 7;

        if (noKey)
            sqlite3_bind_null(insert, 1);
        else
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (nullKind)
            sqlite3_bind_null(insert, 2);
        else
            sqlite3_bind_text(insert, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_TRANSIENT);

        Expected expect = std::monostate{};
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0: {
                const auto v = in.ConsumeIntegral<int64_t>();
                sqlite3_bind_int64(insert, 3, v);
                if (!nullKind && kind == "int" && v >= INT_MIN && v <= INT_MAX) expect = static_cast<int>(v);
                break;
            }
            case 1: {
                const double v = in.ConsumeFloatingPoint<double>();
                sqlite3_bind_double(insert, 3, v);
                // SQLite keeps a NaN as NULL.
                if (!nullKind && kind == "float" && !std::isnan(v) && (!std::isfinite(v) || std::fabs(v) <= FLT_MAX))
                    expect = static_cast<float>(v);
                break;
            }
            case 2: {
                const std::string v = in.ConsumeRandomLengthString(24);
                sqlite3_bind_text(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                if (!nullKind && kind == "string") expect = v;
                break;
            }
            case 3: {
                const std::string v = in.ConsumeRandomLengthString(24);
                sqlite3_bind_blob(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                break;
            }
            default: sqlite3_bind_null(insert, 3); break;
        }
        if (sqlite3_step(insert) != SQLITE_DONE) std::abort();
        sqlite3_reset(insert);
        if (!noKey) model[key] = expect;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return model;
}

void CheckReads(engine::IPrefs& prefs, const std::map<std::string, Expected>& model) {
    constexpr int kIntDefault = -7;
    constexpr float kFloatDefault = -7.5f;
    const std::string kStringDefault = "default";
    for (const auto& [key, expect] : model) {
        FUZZ_CHECK(prefs.HasKey(key));
        const auto kind = prefs.KindOf(key);
        FUZZ_CHECK(kind.has_value());
        const int i = prefs.GetInt(key, kIntDefault);
        const float f = prefs.GetFloat(key, kFloatDefault);
        const std::string s = prefs.GetString(key, kStringDefault);
        if (const int* v = std::get_if<int>(&expect)) {
            FUZZ_CHECK(*kind == engine::PrefKind::Int && i == *v);
        } else {
            FUZZ_CHECK(i == kIntDefault);
        }
        if (const float* v = std::get_if<float>(&expect)) {
            FUZZ_CHECK(*kind == engine::PrefKind::Float && std::memcmp(&f, v, sizeof f) == 0);
        } else {
            FUZZ_CHECK(f == kFloatDefault);
        }
        if (const std::string* v = std::get_if<std::string>(&expect)) {
            FUZZ_CHECK(*kind == engine::PrefKind::String && s == *v);
        } else {
            FUZZ_CHECK(s == kStringDefault);
        }
        if (std::holds_alternative<std::monostate>(expect)) FUZZ_CHECK(*kind == engine::PrefKind::Unreadable);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const auto dir = StoreDir();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir);
    auto model = WriteRows(in, dir / "prefs.sqlite3");

    try {
        {
            engine::SqlitePrefs prefs(dir);
            CheckReads(prefs, model);
            // Each key is written over under a kind the input picks; the value is then kept.
            for (auto& [key, expect] : model) {
                switch (in.ConsumeIntegralInRange(0, 3)) {
                    case 0: prefs.SetInt(key, 41); expect = 41; break;
                    case 1: prefs.SetFloat(key, 4.5f); expect = 4.5f; break;
                    case 2: prefs.SetString(key, "written"); expect = std::string("written"); break;
                    default: break;
                }
            }
            CheckReads(prefs, model);
        }
        engine::SqlitePrefs reopened(dir);
        CheckReads(reopened, model);
    } catch (const engine::StoreError& e) {
        // The file was written as the game writes it: opening it must not fail.
        std::fprintf(stderr, "store refused a well-formed file: %s\n", e.what());
        std::abort();
    }
    return 0;
}
