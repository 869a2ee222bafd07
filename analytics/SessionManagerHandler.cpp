/*
 * Compares the stored leaving time with the clock at start-up, then either continues the session
 * or adds one to the count. Pausing and quitting write the time that the next start compares.
 * Store errors on writing are caught here, so they do not break the launch or the exit.
 */
#include "analytics/SessionManagerHandler.h"

#include "analytics/StoredDateTime.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"

#include <chrono>
#include <climits>

namespace analytics {

void SessionManagerHandler::CheckSession(bool logEnabled) {
    auto& prefs = GetEngine().prefs();
    auto now = GetEngine().clock().UtcNowPoint();
    if (prefs.HasKey(SessionTimer)) {
        std::string text = prefs.GetString(SessionTimer);
        if (auto left = StoredDateTime::ParseLocal(text)) {
            // Kept as a fraction, so with a limit of 5, exactly 5:00 after the stored time
            // continues the session and 5:01 (about 5.02) opens a new one.
            double minutes = std::chrono::duration<double, std::ratio<60>>(now - *left).count();
            if (minutes <= SessionPeriod) {
                // Moves the leaving time up to this start, so the next start is still measured
                // from here if neither a pause nor a quit is reported.
                StoreLeavingTime();
                _isSessionChecked = true;
                return;
            }
        } else if (logEnabled) {
            engine::Log::Warningf("[IAnalytics] stored {} \"{}\" is not a date-time; counting a new session",
                                  SessionTimer, text);
        }
    }
    int sessions = prefs.GetInt(Session, 0);
    try {
        // At INT_MAX the count stays where it is, since adding one would overflow a signed
        // integer.
        prefs.SetInt(Session, sessions < INT_MAX ? sessions + 1 : sessions);
    } catch (const engine::StoreError& e) {
        // The store logs the failure itself; the library adds its line under its switch.
        if (logEnabled) engine::Log::Errorf("[IAnalytics] the session number could not be stored: {}", e.what());
    }
    // Set even when the count could not be stored, so this start is still reported as a new
    // session.
    _isIncremented = true;
    _isSessionChecked = true;
}

void SessionManagerHandler::OnApplicationPause(bool paused) {
    // A pause before the check must not write, or it would replace the earlier leaving time that
    // CheckSession has yet to compare.
    if (paused && _isSessionChecked) StoreLeavingTime();
}

void SessionManagerHandler::OnApplicationQuit() { StoreLeavingTime(); }

void SessionManagerHandler::StoreLeavingTime() {
    try {
        GetEngine().prefs().SetString(SessionTimer, StoredDateTime::FormatLocal(GetEngine().clock().UtcNowPoint()));
    } catch (const engine::StoreError&) {
        // Logged by the store; a missing leaving time only counts the next start as a new session.
    }
}

}  // namespace analytics
