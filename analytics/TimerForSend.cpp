/*
 * Keeps the whole state of the retention timer in one stored text, so it survives restarts and
 * needs no object. SetTime arms the timer only when TargetDate finds no moment. CheckoutTime reads
 * the same moment, runs the callback inside the window and then stores the empty value.
 */
#include "analytics/TimerForSend.h"

#include "analytics/IAnalyticsLogger.h"
#include "analytics/StoredDateTime.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

namespace analytics {

std::optional<engine::Clock::WallPoint> TimerForSend::TargetDate(engine::IPrefs& prefs, IAnalyticsLogger* logger) {
    if (!prefs.HasKey(RetentionTargetDateTime)) return std::nullopt;
    std::string text = prefs.GetString(RetentionTargetDateTime);
    // The empty value leaves before parsing, so an unarmed timer brings no warning.
    if (text == StoredDateTime::Empty) return std::nullopt;
    auto at = StoredDateTime::ParseUtc(text);
    if (!at && logger)
        logger->Log(engine::LogLevel::Warning,
                    fmt::format("stored {} \"{}\" is not a date-time; the retention timer counts as not armed",
                                RetentionTargetDateTime, text));
    return at;
}

void TimerForSend::SetTargetDate(engine::IPrefs& prefs, std::optional<engine::Clock::WallPoint> value) {
    prefs.SetString(RetentionTargetDateTime, value ? StoredDateTime::FormatUtc(*value) : StoredDateTime::Empty);
}

void TimerForSend::SetTime(engine::IPrefs& prefs, engine::Clock::WallPoint targetTime, IAnalyticsLogger* logger) {
    // Text that does not parse also reads as not armed, so it is overwritten here.
    if (!TargetDate(prefs, logger)) SetTargetDate(prefs, targetTime);
}

void TimerForSend::CheckoutTime(engine::IPrefs& prefs, const engine::Clock& clock,
                                const std::function<void()>& sendIfExpired, IAnalyticsLogger* logger) {
    using namespace std::chrono;
    auto target = TargetDate(prefs, logger);
    if (!target) return;
    auto now = clock.UtcNowPoint();
    if (*target > now) return;             // not yet
    // With a target of Monday 10:00:00, a start from then up to Tuesday 10:00:00 passes both
    // tests, while Tuesday 10:00:01 returns here.
    if (*target + hours(24) < now) return;  // missed: stays armed, never sent
    if (sendIfExpired) sendIfExpired();
    // Comes after the callback, so if that throws, the timer stays armed and a later start inside
    // the window tries again. With an empty callback the timer is still disarmed.
    SetTargetDate(prefs, std::nullopt);
}

}  // namespace analytics
