#pragma once
// The Firebase back-end: typed parameters (see ValueForms.h). Ready at once.
#include "analytics/IAnalyticsLogger.h"
#include "analytics/IAnalyticsModule.h"
#include "sdk/analytics/FirebaseSdk.h"

namespace analytics {

class FirebaseAnalytics : public AnalyticsModule {
public:
    // logger: the service's, for the library's lines (none: silent).
    explicit FirebaseAnalytics(engine::Engine& engine, IAnalyticsLogger* logger = nullptr)
        : _sdk(engine), _logger(logger) {}
    // Raises OnInitialize, then logs "[IAnalytics] Firebase Initialized".
    void Initialize() override;
    void Send(const std::string& s, const contracts::ParamMap& parameters) override;

private:
    sdk::FirebaseSdk _sdk;
    IAnalyticsLogger* _logger;
};

}  // namespace analytics
