#include "analytics/StoredDateTime.h"

#include <fmt/format.h>

namespace analytics {
namespace {
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
int Digits(std::string_view s, size_t at, size_t n, bool& ok) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (s[i] < '0' || s[i] > '9') ok = false;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}
// system_clock counts nanoseconds: roughly 1678-2262 fit.
bool Representable(const engine::DateTime& d) { return d.year >= 1900 && d.year <= 2261; }
}  // namespace

std::string StoredDateTime::Format(const engine::DateTime& d) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", d.month, d.day, d.year, d.hour, d.minute, d.second);
}

std::optional<engine::DateTime> StoredDateTime::Parse(std::string_view s) {
    if (s.size() != 19 || s[2] != '/' || s[5] != '/' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    bool ok = true;
    engine::DateTime d;
    d.month = Digits(s, 0, 2, ok);
    d.day = Digits(s, 3, 2, ok);
    d.year = Digits(s, 6, 4, ok);
    d.hour = Digits(s, 11, 2, ok);
    d.minute = Digits(s, 14, 2, ok);
    d.second = Digits(s, 17, 2, ok);
    if (!ok || d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month) ||
        d.hour > 23 || d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

std::optional<engine::Clock::WallPoint> StoredDateTime::ParseUtc(std::string_view text) {
    auto d = Parse(text);
    if (!d || !Representable(*d)) return std::nullopt;
    return engine::Clock::FromUtc(*d);
}

std::optional<engine::Clock::WallPoint> StoredDateTime::ParseLocal(std::string_view text) {
    auto d = Parse(text);
    if (!d || !Representable(*d)) return std::nullopt;
    return engine::Clock::FromLocal(*d);
}

}  // namespace analytics
