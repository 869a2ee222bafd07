/*
 * Builds the one known template in code: it creates the object, adds the SDK component and sets
 * its options. The key and the activation are left to the caller.
 */
#include "analytics/modules/AppMetricaTemplate.h"

#include "engine/core/Engine.h"
#include "sdk/analytics/AppMetrica.h"

#include <stdexcept>

namespace analytics {

engine::GameObject& AppMetricaTemplate::Instantiate(engine::Engine& engine, const std::string& name) {
    // Tested before anything is created, so an unknown name leaves no stray object in the scene.
    if (name != "Appmetrica") throw std::runtime_error("no AppMetrica template named \"" + name + "\"");
    auto& obj = engine.CreateObject(name);
    auto& sdk = obj.AddComponent<sdk::AppMetrica>();
    sdk.ExceptionsReporting = true;
    sdk.SessionTimeoutSec = 10;
    sdk.LocationTracking = false;
    sdk.Logs = false;
    sdk.HandleFirstActivationAsUpdate = false;
    sdk.StatisticsSending = true;
    return obj;
}

}  // namespace analytics
