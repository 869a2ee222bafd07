#pragma once
// The one-time retention event's timer: a UTC moment kept in the store under
// "Retention.TargetDateTime" (stored date-time text; the empty value when not armed).
// The event is due on an app start from that moment to 24 hours after it, both ends
// included; a start after the window leaves the timer armed for ever.
// Static operations over the store and clock they are given; main thread only.
#include "engine/core/Clock.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {
class IPrefs;
}

namespace analytics {

class IAnalyticsLogger;

// The logger, where given, is the service's: it carries the library's logging switch.
class TimerForSend {
public:
    static constexpr const char* RetentionTargetDateTime = "Retention.TargetDateTime";

    // The armed moment; absent when not armed. A stored text that does not parse counts
    // as not armed (logged; the text itself is left alone).
    static std::optional<engine::Clock::WallPoint> TargetDate(engine::IPrefs& prefs, IAnalyticsLogger* logger = nullptr);
    // Stores the moment's text, or the empty value for absent.
    static void SetTargetDate(engine::IPrefs& prefs, std::optional<engine::Clock::WallPoint> value);

    // Arms the timer at targetTime unless it is armed already.
    static void SetTime(engine::IPrefs& prefs, engine::Clock::WallPoint targetTime, IAnalyticsLogger* logger = nullptr);
    // When the window is open now, runs sendIfExpired and disarms; otherwise nothing.
    static void CheckoutTime(engine::IPrefs& prefs, const engine::Clock& clock, const std::function<void()>& sendIfExpired,
                             IAnalyticsLogger* logger = nullptr);
};

}  // namespace analytics
