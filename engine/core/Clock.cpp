#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>

namespace engine {
namespace {
using namespace std::chrono;

// Calendar arithmetic on 64-bit day and second counts: time_t is 32 bits on some targets
// (the browser build among them) and would wrap in January 2038.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to the given proleptic Gregorian date; day may run past its month.
constexpr int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y += FloorDiv(m - 1, 12);
    m = m - 1 - 12 * FloorDiv(m - 1, 12) + 1;  // 1..12
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month, day;
};
constexpr Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (month <= 2), month, day};
}
static_assert(DaysFromCivil(2040, 1, 1) == 25567 && CivilFromDays(25567).year == 2040);

constexpr bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
constexpr int64_t WeekdayOfDays(int64_t days) { return days - 7 * FloorDiv(days, 7); }  // 0 = Thursday

DateTime FieldsOf(int64_t unixSeconds, int ms) {
    const int64_t days = FloorDiv(unixSeconds, 86400);
    const int64_t rest = unixSeconds - days * 86400;
    const Civil c = CivilFromDays(days);
    return {static_cast<int>(c.year), c.month,
            c.day,  static_cast<int>(rest / 3600),
            static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60),
            ms};
}

int64_t SecondsOf(const DateTime& d) {
    return DaysFromCivil(d.year, d.month, d.day) * 86400 + int64_t(d.hour) * 3600 + int64_t(d.minute) * 60 + d.second;
}

// A wall point counts its ticks in 64 bits (native: nanoseconds, years 1678 to 2261): a
// calendar time past either end saturates there instead of overflowing.
Clock::WallPoint FromUnixSeconds(int64_t s, int ms) {
    constexpr auto kLast = duration_cast<seconds>(system_clock::duration::max()).count() - 1;
    constexpr auto kFirst = duration_cast<seconds>(system_clock::duration::min()).count() + 1;
    if (s >= kLast) return Clock::WallPoint::max();
    if (s <= kFirst) return Clock::WallPoint::min();
    return Clock::WallPoint(duration_cast<system_clock::duration>(seconds(s) + milliseconds(ms)));
}

// Whole seconds since the epoch, rounded down, and the milliseconds past them.
std::pair<int64_t, int> SplitPoint(Clock::WallPoint p) {
    const int64_t ms = floor<milliseconds>(p.time_since_epoch()).count();
    const int64_t s = FloorDiv(ms, 1000);
    return {s, static_cast<int>(ms - s * 1000)};
}

// The local zone's offset from UTC, in seconds, at a UTC instant. The C library is only
// asked about instants a 32-bit time_t holds: any other year is looked up in a year of
// 1971-2036 that starts on the same weekday and has the same length, as zone rules repeat.
int64_t LocalOffsetAt(int64_t utcSeconds) {
    constexpr int64_t kSafeFirst = 365 * 86400, kSafeLast = (int64_t{1} << 31) - 366 * 86400;
    int64_t shift = 0;
    if (utcSeconds < kSafeFirst || utcSeconds > kSafeLast) {
        const int64_t year = CivilFromDays(FloorDiv(utcSeconds, 86400)).year;
        const int64_t jan1 = DaysFromCivil(year, 1, 1);
        for (int64_t y = 1971; y <= 2036; ++y) {
            const int64_t yJan1 = DaysFromCivil(y, 1, 1);
            if (IsLeapYear(y) == IsLeapYear(year) && WeekdayOfDays(yJan1) == WeekdayOfDays(jan1)) {
                shift = (yJan1 - jan1) * 86400;
                break;
            }
        }
    }
    const auto probe = static_cast<std::time_t>(utcSeconds + shift);
    std::tm t{};
    if (!localtime_r(&probe, &t)) return 0;
    const DateTime local{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 0};
    return SecondsOf(local) - (utcSeconds + shift);
}

// A shift moved by hand (the driver's clock command, a test) may reach past either end of
// what a wall point holds: the clock then stops at that end instead of overflowing.
system_clock::duration SaturatedTicks(duration<double> d) {
    using Rep = system_clock::duration::rep;
    const double ticks = duration_cast<duration<double, system_clock::period>>(d).count();
    if (!(ticks < static_cast<double>(std::numeric_limits<Rep>::max()))) return system_clock::duration::max();
    if (!(ticks > static_cast<double>(std::numeric_limits<Rep>::min()))) return system_clock::duration::min();
    return system_clock::duration(static_cast<Rep>(ticks));
}
Clock::WallPoint SaturatedAdd(Clock::WallPoint p, system_clock::duration d) {
    system_clock::duration::rep sum = 0;
    if (__builtin_add_overflow(p.time_since_epoch().count(), d.count(), &sum))
        return d.count() > 0 ? Clock::WallPoint::max() : Clock::WallPoint::min();
    return Clock::WallPoint(system_clock::duration(sum));
}
}  // namespace

Clock::Clock(bool virtualWall, std::optional<WallPoint> start)
    : _virtual(virtualWall),
      _wallStart(start.value_or(system_clock::now())),
      _realStart(steady_clock::now()) {}

void Clock::Advance(double dt) {
    if (dt < 0) dt = 0;
    _unscaledDelta = dt;
    _delta = dt * _scale;
    _unscaled += dt;
    _time += _delta;
    ++_frame;
}

Clock::WallPoint Clock::UtcNowPoint() const {
    const auto shift = SaturatedTicks(_wallShift);
    if (shift == system_clock::duration::max()) return WallPoint::max();
    if (shift == system_clock::duration::min()) return WallPoint::min();
    if (_virtual) return SaturatedAdd(SaturatedAdd(_wallStart, SaturatedTicks(duration<double>(_unscaled))), shift);
    return SaturatedAdd(system_clock::now(), shift);
}

DateTime Clock::UtcNow() const { return ToUtc(UtcNowPoint()); }
DateTime Clock::LocalNow() const { return ToLocal(UtcNowPoint()); }
double Clock::UnixSeconds() const {
    return duration<double>(UtcNowPoint().time_since_epoch()).count();
}
void Clock::ShiftWall(double seconds) { _wallShift += duration<double>(seconds); }
void Clock::SetWall(WallPoint p) {
    _wallShift = duration<double>(0);
    _wallStart = p - duration_cast<system_clock::duration>(duration<double>(_virtual ? _unscaled : 0));
    if (!_virtual) _wallShift = p - system_clock::now();
}

DateTime Clock::ToUtc(WallPoint p) {
    const auto [s, ms] = SplitPoint(p);
    return FieldsOf(s, ms);
}

DateTime Clock::ToLocal(WallPoint p) {
    const auto [s, ms] = SplitPoint(p);
    return FieldsOf(s + LocalOffsetAt(s), ms);
}

Clock::WallPoint Clock::FromLocal(const DateTime& d) {
    // As mktime with DST unknown: the offset at the first guess, then at the corrected one.
    const int64_t asUtc = SecondsOf(d);
    const int64_t guess = asUtc - LocalOffsetAt(asUtc);
    return FromUnixSeconds(asUtc - LocalOffsetAt(guess), d.millisecond);
}

Clock::WallPoint Clock::FromUtc(const DateTime& d) { return FromUnixSeconds(SecondsOf(d), d.millisecond); }

std::optional<Clock::WallPoint> Clock::ParseIso8601(std::string_view text) {
    std::string s(text);
    DateTime d;
    int consumed = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &d.year, &d.month, &d.day, &d.hour, &d.minute,
                    &d.second, &consumed) != 6) {
        consumed = 0;
        if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &d.year, &d.month, &d.day, &consumed) != 3) return std::nullopt;
    }
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 || d.second > 60)
        return std::nullopt;
    std::string rest = s.substr(static_cast<size_t>(consumed));
    if (rest.empty()) return FromLocal(d);
    if (rest == "Z") return FromUtc(d);
    int oh = 0, om = 0;
    char sign = rest[0];
    if ((sign == '+' || sign == '-') && std::sscanf(rest.c_str() + 1, "%2d:%2d", &oh, &om) == 2) {
        auto utc = FromUtc(d);
        auto off = hours(oh) + minutes(om);
        return sign == '+' ? utc - off : utc + off;
    }
    return std::nullopt;
}

}  // namespace engine
