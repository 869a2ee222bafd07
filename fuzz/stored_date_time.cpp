// The play and booster screens' stored local time: six integers joined by ';'.
#include "fuzz/FuzzSupport.h"
#include "portal/StoredDateTime.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto d = game::ParseStoredDateTime(text);
    if (!d) return 0;
    FUZZ_CHECK(d->year >= 1 && d->year <= 9999 && d->month >= 1 && d->month <= 12 && d->day >= 1 && d->day <= 31 &&
               d->hour >= 0 && d->hour < 24 && d->minute >= 0 && d->minute < 60 && d->second >= 0 && d->second < 60);
    const std::string written = game::FormatStoredDateTime(*d);
    // Compares the times, not the texts, so written need not repeat the input's spelling. If
    // written did not parse, the empty result would differ from d, so this one check also catches
    // a failed second read.
    FUZZ_CHECK(game::ParseStoredDateTime(written) == d);
    return 0;
}
