#pragma once
// The AppMetrica back-end: the SDK's scene component made from the "Appmetrica"
// template; parameters handed over as typed JSON (see ValueForms.h). Ready at once.
#include "analytics/IAnalyticsLogger.h"
#include "analytics/IAnalyticsModule.h"
#include "engine/core/Object.h"

#include <string>

namespace sdk {
class AppMetrica;
}

namespace analytics {

class AppMetricaAnalytics : public AnalyticsModule {
public:
    static constexpr const char* AppmetricaPath = "Appmetrica";

    // logger: the service's, for the library's lines (none: silent).
    AppMetricaAnalytics(engine::Engine& engine, std::string key, IAnalyticsLogger* logger = nullptr);
    // Instantiates the template, gives its component the key, lets it activate the SDK,
    // resumes the SDK session, raises OnInitialize and logs "[IAnalytics] AppMetrica
    // Initialized". A missing template or component throws and the module stays unready.
    void Initialize() override;
    void Send(const std::string& s, const contracts::ParamMap& parameters) override;
    // An event without parameters.
    void Send(const std::string& s);

private:
    sdk::AppMetrica& Sdk() const;

    engine::Engine& _engine;
    std::string _key;
    engine::Ref<sdk::AppMetrica> _appMetrica;
    IAnalyticsLogger* _logger;
};

}  // namespace analytics
