#include "ads/InvariantDateTime.h"

#include <fmt/format.h>

#include <cctype>
#include <cstdint>

namespace ads {
namespace {
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
// Days from 0001-01-01 in the proleptic Gregorian calendar.
int64_t DayNumber(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

// Reads 1..maxDigits digits at `pos`.
bool Number(std::string_view s, size_t& pos, int maxDigits, int& out) {
    int digits = 0, value = 0;
    while (pos < s.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    out = value;
    return digits > 0;
}
bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

std::string FormatInvariant(const engine::DateTime& d) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", d.month, d.day, d.year, d.hour, d.minute, d.second);
}

std::optional<engine::DateTime> ParseInvariant(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    engine::DateTime d;
    size_t pos = 0;
    if (!Number(text, pos, 2, d.month) || !Expect(text, pos, '/') || !Number(text, pos, 2, d.day) ||
        !Expect(text, pos, '/') || !Number(text, pos, 4, d.year) || !Expect(text, pos, ' ') ||
        !Number(text, pos, 2, d.hour) || !Expect(text, pos, ':') || !Number(text, pos, 2, d.minute) ||
        !Expect(text, pos, ':') || !Number(text, pos, 2, d.second) || pos != text.size())
        return std::nullopt;
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) || d.hour > 23 ||
        d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

engine::DateTime EarliestDateTime() { return {1, 1, 1, 0, 0, 0, 0}; }

double SecondsBetween(const engine::DateTime& a, const engine::DateTime& b) {
    auto seconds = [](const engine::DateTime& d) {
        return static_cast<double>(DayNumber(d.year, d.month, d.day)) * 86400.0 + d.hour * 3600.0 + d.minute * 60.0 +
               d.second + d.millisecond / 1000.0;
    };
    return seconds(a) - seconds(b);
}

}  // namespace ads
