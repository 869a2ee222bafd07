#pragma once
// The library's stored date-time form: culture-invariant month/day/year and a 24-hour
// time, "12/18/2026 14:05:09". Calendar arithmetic only, no time zone.
#include "engine/core/Clock.h"
#include "engine/core/InvariantDate.h"

#include <optional>
#include <string>
#include <string_view>

namespace ads {

// "MM/dd/yyyy HH:mm:ss"; reading also takes one-digit month, day, hour, minute or second.
using engine::FormatInvariant;
using engine::ParseInvariant;
// 01/01/0001 00:00:00, what an absent stored time stands for.
engine::DateTime EarliestDateTime();
// a - b in seconds, milliseconds included.
double SecondsBetween(const engine::DateTime& a, const engine::DateTime& b);

}  // namespace ads
