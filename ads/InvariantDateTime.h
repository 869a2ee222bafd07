#pragma once
// The library's stored date-time form: culture-invariant month/day/year and a 24-hour
// time, "12/18/2026 14:05:09". Calendar arithmetic only, no time zone.
#include "engine/core/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace ads {

// "MM/dd/yyyy HH:mm:ss".
std::string FormatInvariant(const engine::DateTime& d);
// Reads the form above, also with one-digit month, day, hour, minute or second; absent
// when the text is anything else or names no real date.
std::optional<engine::DateTime> ParseInvariant(std::string_view text);
// 01/01/0001 00:00:00, what an absent stored time stands for.
engine::DateTime EarliestDateTime();
// a - b in seconds, milliseconds included.
double SecondsBetween(const engine::DateTime& a, const engine::DateTime& b);

}  // namespace ads
