#pragma once
// Culture-invariant date-time text, month/day/year and a 24-hour time:
// "12/18/2026 14:05:09". Calendar fields only, no time zone.
#include "engine/core/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// "MM/dd/yyyy HH:mm:ss" (milliseconds dropped).
std::string FormatInvariant(const DateTime& d);
// Reads that form; unless strict, one-digit month, day, hour, minute or second and
// surrounding blanks are accepted too. Absent for anything else or a date that does not exist.
std::optional<DateTime> ParseInvariant(std::string_view text, bool strict = false);
int DaysInMonth(int year, int month);

}  // namespace engine
