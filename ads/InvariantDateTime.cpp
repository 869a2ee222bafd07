/*
 * Measures the time between two calendar dates by turning each into a day count and then into
 * seconds.
 */
#include "ads/InvariantDateTime.h"

#include <cstdint>

namespace ads {
namespace {
// Days from 0001-01-01 in the proleptic Gregorian calendar.
int64_t DayNumber(int y, int m, int d) {
    // Years run from March, so a leap day falls last: 29 February is day 365 of its year and 1
    // March is day 0 of the next.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

}  // namespace

engine::DateTime EarliestDateTime() { return {1, 1, 1, 0, 0, 0, 0}; }

double SecondsBetween(const engine::DateTime& a, const engine::DateTime& b) {
    auto seconds = [](const engine::DateTime& d) {
        return static_cast<double>(DayNumber(d.year, d.month, d.day)) * 86400.0 + d.hour * 3600.0 + d.minute * 60.0 +
               d.second + d.millisecond / 1000.0;
    };
    return seconds(a) - seconds(b);
}

}  // namespace ads
