/*
 * Converts calendar fields to fixed-layout text and back. Parsing moves one cursor through the
 * text: Number and Expect each advance it over what they accept, and the chained tests stop at the
 * first mismatch. Calendar limits are checked only once the whole text has matched.
 */
#include "engine/core/InvariantDate.h"

#include <fmt/format.h>

#include <cctype>

namespace engine {
namespace {
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Reads minDigits..maxDigits digits at `pos`.
bool Number(std::string_view s, size_t& pos, int minDigits, int maxDigits, int& out) {
    int digits = 0, value = 0;
    // The cast matters because isdigit is undefined for negative char values. Stopping at
    // maxDigits leaves a surplus digit for the next Expect to reject: "123/" reads 12, then finds
    // '3'.
    while (pos < s.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    out = value;
    return digits >= minDigits;
}
bool Expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::string FormatInvariant(const DateTime& d) {
    // Widths are minimums, so a five-digit year prints in full and ParseInvariant refuses it.
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", d.month, d.day, d.year, d.hour, d.minute, d.second);
}

std::optional<DateTime> ParseInvariant(std::string_view text, bool strict) {
    if (!strict) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    }
    // The lenient year is taken literally: "1/2/26 3:4:5" means year 26.
    const int two = strict ? 2 : 1;
    DateTime d;
    size_t pos = 0;
    if (!Number(text, pos, two, 2, d.month) || !Expect(text, pos, '/') || !Number(text, pos, two, 2, d.day) ||
        !Expect(text, pos, '/') || !Number(text, pos, strict ? 4 : 1, 4, d.year) || !Expect(text, pos, ' ') ||
        !Number(text, pos, two, 2, d.hour) || !Expect(text, pos, ':') || !Number(text, pos, two, 2, d.minute) ||
        !Expect(text, pos, ':') || !Number(text, pos, two, 2, d.second) || pos != text.size())
        return std::nullopt;
    // Number reads no sign, so the time fields need upper limits only.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month) || d.hour > 23 ||
        d.minute > 59 || d.second > 59)
        return std::nullopt;
    return d;
}

}  // namespace engine
