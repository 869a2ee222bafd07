/*
 * Keeps a local date-time in preferences as text and measures the time that has passed since it.
 * Saving formats the clock's local time; reading splits the text, converts and checks each field,
 * and only then turns the date into a time point to subtract from now. Text that fails a check
 * yields no date, which the caller counts as zero seconds. The writing helpers catch only
 * StoreError, so other exceptions reach the caller.
 */
#include "portal/StoredDateTime.h"

#include "engine/core/InvariantDate.h"
#include "engine/core/Log.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace game {
namespace {

// Keeps empty pieces: "2024;;7" gives "2024", "" and "7", and an empty text gives one empty piece.
// A missing field therefore fails in ToInt instead of shifting the later ones.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::optional<int> ToInt(const std::string& s) {
    int v = 0;
    const char* end = s.data() + s.size();
    // from_chars stops at the first character it cannot use, so the end check refuses "7x". It
    // also refuses leading spaces and a plus sign, and reports a number too large for int as an
    // error.
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (ec != std::errc() || ptr != end || s.empty()) return std::nullopt;
    return v;
}

bool IsValidDate(const engine::DateTime& d) {
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12) return false;
    // Checked against the month's length directly: std::chrono::day keeps only 8 bits, so day
    // 529 would pass as the 17th.
    return d.day >= 1 && d.day <= engine::DaysInMonth(d.year, d.month) && d.hour >= 0 && d.hour < 24 &&
           d.minute >= 0 && d.minute < 60 && d.second >= 0 && d.second < 60;
}

std::string DefaultText(const engine::DateTime& d) {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", d.month, d.day, d.year, d.hour, d.minute, d.second);
}

}  // namespace

std::string FormatStoredDateTime(const engine::DateTime& d, char sep) {
    // Argument 0 is the separator, reused between the fields. It must not be a digit, or Split
    // could not find the field borders again.
    return fmt::format("{1}{0}{2}{0}{3}{0}{4}{0}{5}{0}{6}", sep, d.year, d.month, d.day, d.hour, d.minute, d.second);
}

std::optional<engine::DateTime> ParseStoredDateTime(const std::string& text, char sep) {
    const auto parts = Split(text, sep);
    // Parts after the sixth are ignored, so a longer text can still be read.
    if (parts.size() < 6) return std::nullopt;
    int v[6];
    for (size_t i = 0; i < 6; ++i) {
        auto n = ToInt(parts[i]);
        if (!n) return std::nullopt;
        v[i] = *n;
    }
    engine::DateTime d;
    d.year = v[0], d.month = v[1], d.day = v[2], d.hour = v[3], d.minute = v[4], d.second = v[5];
    if (!IsValidDate(d)) return std::nullopt;
    return d;
}

void SaveDataTime(engine::IPrefs& prefs, const engine::Clock& clock, const std::string& key, char sep) {
    const std::string text = FormatStoredDateTime(clock.LocalNow(), sep);
    try {
        prefs.SetString(key, text);
    } catch (const engine::StoreError& e) {
        engine::Log::Errorf("cannot store {}: {}", key, e.what());
    }
    engine::Log::Info("Save data time: " + text);
}

int GetSecondSinceLastSession(engine::IPrefs& prefs, const engine::Clock& clock, const std::string& key, char sep) {
    // "clear" is both the default for a missing key and a value that may be stored; either way the
    // result is 0 without a warning.
    const std::string text = prefs.GetString(key, "clear");
    if (text == "clear") return 0;
    const auto stored = ParseStoredDateTime(text, sep);
    if (!stored) {
        // Counts as no stored time; the value stays until the next save replaces it.
        engine::Log::Warningf("{} holds \"{}\", not a date-time; no time counted", key, text);
        return 0;
    }
    engine::Log::Info("Loaded data time: " + DefaultText(*stored));
    engine::Log::Info("Current data time: " + DefaultText(clock.LocalNow()));
    // Either time may sit at an end of what a time point holds, and the difference of the two
    // ends does not fit in one: that counts as the longest span either way.
    const auto now = clock.UtcNowPoint().time_since_epoch().count();
    // The stored fields are local time, so they are converted to a time point before being
    // compared with the UTC one.
    const auto then = engine::Clock::FromLocal(*stored).time_since_epoch().count();
    std::chrono::system_clock::rep ticks = 0;
    // The builtin returns true when the difference does not fit in the tick type. The sign is then
    // taken from comparing the two times, and infinity stands in for the size.
    const double seconds = __builtin_sub_overflow(now, then, &ticks)
                               ? (now > then ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity())
                               : std::chrono::duration<double>(std::chrono::system_clock::duration(ticks)).count();
    // Truncation goes towards zero: 2.9 becomes 2 and -1.9 becomes -1. Infinity passes through
    // unchanged to the limits below.
    const double whole = std::trunc(seconds);
    // The limits are applied before the cast, because casting a double outside the range of int is
    // undefined behaviour.
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

void StoreInt(engine::IPrefs& prefs, const std::string& key, int value) {
    try {
        prefs.SetInt(key, value);
    } catch (const engine::StoreError& e) {
        engine::Log::Errorf("cannot store {}: {}", key, e.what());
    }
}

void StoreFloat(engine::IPrefs& prefs, const std::string& key, float value) {
    try {
        prefs.SetFloat(key, value);
    } catch (const engine::StoreError& e) {
        engine::Log::Errorf("cannot store {}: {}", key, e.what());
    }
}

}  // namespace game
