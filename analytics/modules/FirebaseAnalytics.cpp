/*
 * Reports ready as soon as Initialize is called, and converts parameters to Firebase's typed form
 * just before logging each event.
 */
#include "analytics/modules/FirebaseAnalytics.h"

#include "analytics/modules/ValueForms.h"

namespace analytics {

void FirebaseAnalytics::Initialize() {
    RaiseOnInitialize();
    if (_logger) _logger->LogWithoutFormat("Firebase Initialized");
}

void FirebaseAnalytics::Send(const std::string& s, const contracts::ParamMap& parameters) {
    _sdk.LogEvent(s, ToFirebaseParameters(parameters));
}

}  // namespace analytics
