#include "analytics/SessionManager.h"

namespace analytics {

SessionManager::SessionManager(engine::Engine& engine) : _engine(engine) {
    if (auto* live = SessionManagerHandler::Instance(); live && &live->GetEngine() == &engine) {
        _handler = live;
        return;
    }
    auto& handler = engine.CreateObject("Session Handler").AddComponent<SessionManagerHandler>();
    _handler = handler;
    handler.CheckSession();
}

int32_t SessionManager::GetSessionNumber() { return _engine.prefs().GetInt(SessionManagerHandler::Session, 0); }

bool SessionManager::ShouldSendSessionStart() { return _handler && _handler->IsIncremented(); }

}  // namespace analytics
