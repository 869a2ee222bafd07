// The culture-invariant stored date-time, as the advertising library reads it (lenient: one
// digit fields, blanks around) and as the analytics library reads it (the exact form only,
// then as a UTC or local moment).
#include "ads/InvariantDateTime.h"
#include "analytics/StoredDateTime.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace {

bool IsCalendarTime(const engine::DateTime& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= engine::DaysInMonth(d.year, d.month) && d.hour >= 0 && d.hour <= 23 && d.minute >= 0 &&
           d.minute <= 59 && d.second >= 0 && d.second <= 59 && d.millisecond == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto lenient = ads::ParseInvariant(text);
    const auto strict = analytics::StoredDateTime::Parse(text);
    if (lenient) {
        FUZZ_CHECK(IsCalendarTime(*lenient));
        // Written back, it reads as the same time in the exact form.
        FUZZ_CHECK(analytics::StoredDateTime::Parse(ads::FormatInvariant(*lenient)) == lenient);
        // What the interstitial time rule does with a stored time.
        FUZZ_CHECK(std::isfinite(ads::SecondsBetween(engine::DateTime{2026, 12, 23, 10, 0, 0, 0}, *lenient)));
    }
    if (strict) {
        FUZZ_CHECK(lenient == strict);
        FUZZ_CHECK(analytics::StoredDateTime::Format(*strict) == text);
    }
    const auto utc = analytics::StoredDateTime::ParseUtc(text);
    if (utc) {
        FUZZ_CHECK(strict && engine::Clock::ToUtc(*utc) == *strict);
        FUZZ_CHECK(analytics::StoredDateTime::FormatUtc(*utc) == text);
    }
    const auto local = analytics::StoredDateTime::ParseLocal(text);
    FUZZ_CHECK(!local || strict);
    if (local) (void)analytics::StoredDateTime::FormatLocal(*local);
    return 0;
}
