#pragma once
// The text form in which the library stores date-times: culture-invariant
// "MM/dd/yyyy HH:mm:ss" (two-digit fields, four-digit year, 24-hour clock, no fraction,
// no zone), e.g. "03/14/2025 17:05:09". "01/01/0001 00:00:00", the earliest moment, is
// the empty value.
#include "engine/core/Clock.h"

#include <optional>
#include <string>
#include <string_view>

namespace analytics {

class StoredDateTime {
public:
    static constexpr const char* Empty = "01/01/0001 00:00:00";

    // The text of a calendar time (its milliseconds dropped).
    static std::string Format(const engine::DateTime& d);
    // The calendar time written exactly in the stored form, or absent.
    static std::optional<engine::DateTime> Parse(std::string_view text);

    // Stored text <-> moment, read as UTC or as local time. Absent for the empty value,
    // for text that does not parse and for a year the clock cannot hold (1900-2261).
    static std::optional<engine::Clock::WallPoint> ParseUtc(std::string_view text);
    static std::optional<engine::Clock::WallPoint> ParseLocal(std::string_view text);
    static std::string FormatUtc(engine::Clock::WallPoint p) { return Format(engine::Clock::ToUtc(p)); }
    static std::string FormatLocal(engine::Clock::WallPoint p) { return Format(engine::Clock::ToLocal(p)); }
};

}  // namespace analytics
