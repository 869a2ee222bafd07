/*
 * Converts between stored text and clock moments through the engine's invariant date format. Both
 * moment readers parse first, then test the year and only then convert, so a date beyond the
 * clock's range comes out absent instead of overflowing.
 */
#include "analytics/StoredDateTime.h"

#include "engine/core/InvariantDate.h"

namespace analytics {
namespace {
// system_clock counts nanoseconds: roughly 1678-2262 fit.
bool Representable(const engine::DateTime& d) { return d.year >= 1900 && d.year <= 2261; }
}  // namespace

std::string StoredDateTime::Format(const engine::DateTime& d) { return engine::FormatInvariant(d); }

std::optional<engine::DateTime> StoredDateTime::Parse(std::string_view s) { return engine::ParseInvariant(s, true); }

std::optional<engine::Clock::WallPoint> StoredDateTime::ParseUtc(std::string_view text) {
    auto d = Parse(text);
    // The empty value has year 1, below the limit of 1900, so it ends here as absent.
    if (!d || !Representable(*d)) return std::nullopt;
    return engine::Clock::FromUtc(*d);
}

std::optional<engine::Clock::WallPoint> StoredDateTime::ParseLocal(std::string_view text) {
    auto d = Parse(text);
    if (!d || !Representable(*d)) return std::nullopt;
    // The text carries no zone, so it names a different moment once the local zone has changed.
    return engine::Clock::FromLocal(*d);
}

}  // namespace analytics
