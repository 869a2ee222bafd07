#pragma once
// Decides once per process whether this app start opens a new session, and keeps the
// time the player last left the app. A session goes on while the player comes back
// within SessionPeriod minutes of leaving; coming back to a paused app is not judged.
//
// Store: "Updated.Session" (integer, sessions so far) and "Updated.Session_Timer"
// (stored date-time text, local time of the last leaving). Main thread only.
#include "analytics/Singleton.h"

#include <cstdint>
#include <string>

namespace analytics {

class SessionManagerHandler : public Singleton<SessionManagerHandler> {
public:
    static constexpr const char* SessionTimer = "Updated.Session_Timer";
    static constexpr const char* Session = "Updated.Session";
    static constexpr int32_t SessionPeriod = 5;  // minutes

    // The start-up check: counts a new session unless the player left at most
    // SessionPeriod minutes ago (a leaving time in the future counts as "just now").
    // A stored leaving time that does not parse counts as absent (said in the log when
    // logEnabled: the library's switch).
    void CheckSession(bool logEnabled = false);
    // Whether this app start counted a new session.
    bool IsIncremented() const { return _isIncremented; }

    // Going to the background after the check stores the leaving time; resuming does nothing.
    void OnApplicationPause(bool paused) override;
    // Quitting stores the leaving time.
    void OnApplicationQuit() override;

private:
    void StoreLeavingTime();

    static inline bool _isSessionChecked = false;
    bool _isIncremented = false;
};

}  // namespace analytics
