#include "engine/core/Clock.h"

#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>

namespace engine {
namespace {
using namespace std::chrono;

// A wall point counts nanoseconds in 64 bits (years 1678 to 2261): a calendar time past
// either end saturates there instead of overflowing.
Clock::WallPoint FromTimeT(std::time_t tt, int ms) {
    constexpr auto kLast = duration_cast<seconds>(system_clock::duration::max()).count() - 1;
    constexpr auto kFirst = duration_cast<seconds>(system_clock::duration::min()).count() + 1;
    if (tt >= kLast) return Clock::WallPoint::max();
    if (tt <= kFirst) return Clock::WallPoint::min();
    return system_clock::from_time_t(tt) + milliseconds(ms);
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

// Whole seconds rounded down (a time before 1970 keeps its calendar second) and the
// milliseconds past them; counted without going back to a time point, which the earliest
// one a clock holds, rounded down, would not fit in.
std::pair<std::time_t, int> SplitSeconds(Clock::WallPoint p) {
    const auto ms = floor<milliseconds>(p.time_since_epoch());
    const auto s = floor<seconds>(ms);
    return {static_cast<std::time_t>(s.count()), static_cast<int>((ms - s).count())};
}

DateTime FromTm(const std::tm& t, int ms) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms};
}
std::tm ToTm(const DateTime& d) {
    std::tm t{};
    t.tm_year = d.year - 1900;
    t.tm_mon = d.month - 1;
    t.tm_mday = d.day;
    t.tm_hour = d.hour;
    t.tm_min = d.minute;
    t.tm_sec = d.second;
    t.tm_isdst = -1;
    return t;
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
    const auto [tt, ms] = SplitSeconds(p);
    std::tm t{};
    gmtime_r(&tt, &t);
    return FromTm(t, ms);
}

DateTime Clock::ToLocal(WallPoint p) {
    const auto [tt, ms] = SplitSeconds(p);
    std::tm t{};
    localtime_r(&tt, &t);
    return FromTm(t, ms);
}

Clock::WallPoint Clock::FromLocal(const DateTime& d) {
    std::tm t = ToTm(d);
    return FromTimeT(std::mktime(&t), d.millisecond);
}

Clock::WallPoint Clock::FromUtc(const DateTime& d) {
    std::tm t = ToTm(d);
    return FromTimeT(timegm(&t), d.millisecond);
}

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
