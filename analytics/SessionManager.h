#pragma once
// Session facts for analytics: the session count and whether this start opened a new
// session. Constructing it creates the "Session Handler" object and runs the start-up
// check there, so construct it once, at launch. Main thread only.
#include "analytics/SessionManagerHandler.h"
#include "contracts/IAnalytics.h"

namespace analytics {

class SessionManager : public contracts::ISessionManager {
public:
    // Creates the handler and runs its check; while a handler already lives in this
    // engine, uses that one and its verdict instead (one check per process).
    explicit SessionManager(engine::Engine& engine);

    // The stored "Updated.Session" (0 if absent).
    int32_t GetSessionNumber() override;
    // Whether this app start counted a new session.
    bool ShouldSendSessionStart() override;

private:
    engine::Engine& _engine;
    engine::Ref<SessionManagerHandler> _handler;
};

}  // namespace analytics
