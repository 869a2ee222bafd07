#pragma once
// The Firebase back-end: typed parameters (see ValueForms.h). Ready at once.
#include "analytics/IAnalyticsModule.h"
#include "sdk/analytics/FirebaseSdk.h"

namespace analytics {

class FirebaseAnalytics : public AnalyticsModule {
public:
    explicit FirebaseAnalytics(engine::Engine& engine) : _sdk(engine) {}
    // Raises OnInitialize, then logs "[IAnalytics] Firebase Initialized".
    void Initialize() override;
    void Send(const std::string& s, const contracts::ParamMap& parameters) override;

private:
    sdk::FirebaseSdk _sdk;
};

}  // namespace analytics
