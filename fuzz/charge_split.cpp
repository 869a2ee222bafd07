// The charge's offline time: the stored local time split into its six parts and turned into
// the seconds since then, against a wall clock the input moves too (the device clock may be
// anywhere, before the stored time included).
#include "engine/core/Clock.h"
#include "engine/store/MemoryPrefs.h"
#include "fuzz/FuzzSupport.h"
#include "portal/StoredDateTime.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <ctime>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // A zone without summer time: a local time then names one moment, so a save read back
    // at once must count no time.
    setenv("TZ", "UTC", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Up to about 300 years either way of the start.
    const double shift = in.ConsumeFloatingPointInRange<double>(-1e10, 1e10);
    const std::string stored = in.ConsumeRemainingBytesAsString();

    engine::Clock clock(true, engine::Clock::FromLocal(engine::DateTime{2026, 12, 23, 10, 0, 0, 0}));
    clock.ShiftWall(shift);
    engine::MemoryPrefs prefs;
    const std::string key = "DateTimeSaveKey";
    prefs.SetString(key, stored);

    const int seconds = game::GetSecondSinceLastSession(prefs, clock, key);
    const auto parsed = game::ParseStoredDateTime(stored);
    if (!parsed) FUZZ_CHECK(seconds == 0);
    // Reading leaves the stored value as it was, so nothing is lost before the next save.
    FUZZ_CHECK(prefs.GetString(key, "gone") == stored);

    // A save then a read straight away count no time at all.
    game::SaveDataTime(prefs, clock, key);
    const int again = game::GetSecondSinceLastSession(prefs, clock, key);
    FUZZ_CHECK(again == 0 || !game::ParseStoredDateTime(prefs.GetString(key)));
    return 0;
}
