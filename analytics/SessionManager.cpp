/*
 * Ties the session facts to one handler object, which the constructor either finds or creates. The
 * verdict then comes from that handler, while the count is read from the store on each call.
 */
#include "analytics/SessionManager.h"

#include "analytics/AnalyticsSettings.h"
#include "engine/core/Resources.h"

namespace analytics {

SessionManager::SessionManager(engine::Engine& engine) : _engine(engine) {
    // A live handler that belongs to another engine is not reused, as its verdict came from that
    // engine's store and clock.
    if (auto* live = SessionManagerHandler::Instance(); live && &live->GetEngine() == &engine) {
        _handler = live;
        return;
    }
    auto& handler = engine.CreateObject("Session Handler").AddComponent<SessionManagerHandler>();
    _handler = handler;
    // Made before the analytics service, so it reads the library's switch from the record itself.
    const auto record = engine.resources().LoadJson(AnalyticsSettings::ResourceName);
    // An absent record gives false, so the check then runs without log lines.
    handler.CheckSession(record && AnalyticsSettings::LoggerEnabledIn(*record));
}

int32_t SessionManager::GetSessionNumber() { return _engine.prefs().GetInt(SessionManagerHandler::Session, 0); }

bool SessionManager::ShouldSendSessionStart() { return _handler && _handler->IsIncremented(); }

}  // namespace analytics
