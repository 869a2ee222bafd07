#include "analytics/modules/FirebaseAnalytics.h"

#include "analytics/modules/ValueForms.h"
#include "engine/core/Log.h"

namespace analytics {

void FirebaseAnalytics::Initialize() {
    RaiseOnInitialize();
    engine::Log::Info("[IAnalytics] Firebase Initialized");
}

void FirebaseAnalytics::Send(const std::string& s, const contracts::ParamMap& parameters) {
    _sdk.LogEvent(s, ToFirebaseParameters(parameters));
}

}  // namespace analytics
