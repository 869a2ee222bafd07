#include "analytics/AnalyticsSettings.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace analytics {
namespace {
template <class T>
void Field(const nlohmann::json& j, const char* name, T& out, bool (nlohmann::json::*isKind)() const noexcept,
           const char* kind) {
    auto it = j.find(name);
    if (it == j.end()) {
        engine::Log::Warningf("[IAnalytics] settings record \"{}\" has no {}; using the default",
                              AnalyticsSettings::ResourceName, name);
        return;
    }
    if (!((*it).*isKind)()) {
        engine::Log::Warningf("[IAnalytics] settings record \"{}\": {} should be {}, got {}; using the default",
                              AnalyticsSettings::ResourceName, name, kind, it->type_name());
        return;
    }
    out = it->get<T>();
}
}  // namespace

void from_json(const nlohmann::json& j, AnalyticsSettings& s) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
    Field(j, "FlurryKey", s.FlurryKey, &nlohmann::json::is_string, "text");
    Field(j, "AppmetricaKey", s.AppmetricaKey, &nlohmann::json::is_string, "text");
    Field(j, "MyTrackerKey", s.MyTrackerKey, &nlohmann::json::is_string, "text");
    Field(j, "IsLoggerEnabled", s.IsLoggerEnabled, &nlohmann::json::is_boolean, "a boolean");
}

}  // namespace analytics
