#include "analytics/AnalyticsSettings.h"

#include "engine/core/Log.h"

#include <stdexcept>

namespace analytics {
namespace {
template <class T>
void Field(const nlohmann::json& j, const char* name, T& out, bool (nlohmann::json::*isKind)() const noexcept,
           const char* kind, bool log) {
    auto it = j.find(name);
    if (it == j.end()) {
        if (log)
            engine::Log::Warningf("[IAnalytics] settings record \"{}\" has no {}; using the default",
                              AnalyticsSettings::ResourceName, name);
        return;
    }
    if (!((*it).*isKind)()) {
        if (log)
            engine::Log::Warningf("[IAnalytics] settings record \"{}\": {} should be {}, got {}; using the default",
                              AnalyticsSettings::ResourceName, name, kind, it->type_name());
        return;
    }
    out = it->get<T>();
}
}  // namespace

void from_json(const nlohmann::json& j, AnalyticsSettings& s) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
    // The record's own switch decides whether its other fields may be complained about.
    const bool log = AnalyticsSettings::LoggerEnabledIn(j);
    Field(j, "FlurryKey", s.FlurryKey, &nlohmann::json::is_string, "text", log);
    Field(j, "AppmetricaKey", s.AppmetricaKey, &nlohmann::json::is_string, "text", log);
    Field(j, "MyTrackerKey", s.MyTrackerKey, &nlohmann::json::is_string, "text", log);
    Field(j, "IsLoggerEnabled", s.IsLoggerEnabled, &nlohmann::json::is_boolean, "a boolean", log);
}

bool AnalyticsSettings::LoggerEnabledIn(const nlohmann::json& record) {
    if (!record.is_object()) return false;
    auto it = record.find("IsLoggerEnabled");
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace analytics
