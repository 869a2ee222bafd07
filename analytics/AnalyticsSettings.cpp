#include "analytics/AnalyticsSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <stdexcept>

namespace analytics {
namespace {
template <class T>
void Field(const nlohmann::json& j, const char* name, T& out) {
    if (!j.contains(name)) {
        engine::Log::Warningf("[IAnalytics] settings record \"{}\" has no {}; using the default",
                              AnalyticsSettings::ResourceName, name);
        return;
    }
    engine::ReadField(j, name, out, AnalyticsSettings::ResourceName, "[IAnalytics] ");
}
}  // namespace

void from_json(const nlohmann::json& j, AnalyticsSettings& s) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
    Field(j, "FlurryKey", s.FlurryKey);
    Field(j, "AppmetricaKey", s.AppmetricaKey);
    Field(j, "MyTrackerKey", s.MyTrackerKey);
    Field(j, "IsLoggerEnabled", s.IsLoggerEnabled);
}

}  // namespace analytics
