/*
 * Brings up the AppMetrica scene component and passes events to it. Initialize has to run before
 * either form of Send, since both reach the component through Sdk, which throws while none is
 * held.
 */
#include "analytics/modules/AppMetricaAnalytics.h"

#include "analytics/modules/AppMetricaTemplate.h"
#include "analytics/modules/ValueForms.h"
#include "engine/core/Engine.h"
#include "sdk/analytics/AppMetrica.h"

#include <stdexcept>

namespace analytics {

// The logger is kept as a plain pointer and not owned, so it must outlive this module.
AppMetricaAnalytics::AppMetricaAnalytics(engine::Engine& engine, std::string key, IAnalyticsLogger* logger)
    : _engine(engine), _key(std::move(key)), _logger(logger) {}

void AppMetricaAnalytics::Initialize() {
    auto& obj = AppMetricaTemplate::Instantiate(_engine, AppmetricaPath);
    auto* component = obj.GetComponent<sdk::AppMetrica>();
    if (!component) throw std::runtime_error(std::string("template \"") + AppmetricaPath + "\" has no AppMetrica component");
    // The key has to be in place before Activate below, which starts the SDK with the component's
    // settings.
    component->ApiKey = _key;
    // A copy that finds another already active steps aside; that one does the work.
    _appMetrica = component->Activate() ? component : sdk::AppMetrica::Instance();
    // Sdk throws if this copy stepped aside and no active instance was found, so OnInitialize is
    // not raised for a module that cannot send.
    Sdk().ResumeSession();
    RaiseOnInitialize();
    if (_logger) _logger->LogWithoutFormat("AppMetrica Initialized");
}

sdk::AppMetrica& AppMetricaAnalytics::Sdk() const {
    if (!_appMetrica) throw std::logic_error("the AppMetrica component is gone");
    return *_appMetrica;
}

void AppMetricaAnalytics::Send(const std::string& s, const contracts::ParamMap& parameters) {
    Sdk().ReportEvent(s, ToAppMetricaParams(parameters));
}

void AppMetricaAnalytics::Send(const std::string& s) { Sdk().ReportEvent(s); }

}  // namespace analytics
