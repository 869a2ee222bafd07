/*
 * Fills the analytics settings from a JSON record one field at a time, so a missing field does not
 * cost the others. The logging switch is taken from the raw record before the first field is read,
 * because the struct's own switch is filled last.
 */
#include "analytics/AnalyticsSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <stdexcept>

namespace analytics {
namespace {
template <class T>
void Field(const nlohmann::json& j, const char* name, T& out, bool log) {
    // Leaves out untouched, so whatever the struct held before the call stays; in a fresh struct
    // that is an empty key or false.
    if (!j.contains(name)) {
        if (log)
            engine::Log::Warningf("[IAnalytics] settings record \"{}\" has no {}; using the default",
                                  AnalyticsSettings::ResourceName, name);
        return;
    }
    engine::ReadField(j, name, out, AnalyticsSettings::ResourceName, "[IAnalytics] ", {}, log);
}
}  // namespace

void from_json(const nlohmann::json& j, AnalyticsSettings& s) {
    if (!j.is_object()) throw std::invalid_argument(std::string("expected an object, got ") + j.type_name());
    // The record's own switch decides whether its other fields may be complained about.
    const bool log = AnalyticsSettings::LoggerEnabledIn(j);
    Field(j, "FlurryKey", s.FlurryKey, log);
    Field(j, "AppmetricaKey", s.AppmetricaKey, log);
    Field(j, "MyTrackerKey", s.MyTrackerKey, log);
    Field(j, "IsLoggerEnabled", s.IsLoggerEnabled, log);
}

bool AnalyticsSettings::LoggerEnabledIn(const nlohmann::json& record) {
    if (!record.is_object()) return false;
    auto it = record.find("IsLoggerEnabled");
    // The type test must come before get, which throws on a value that is not a boolean. The text
    // "true" and the number 1 both give false.
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace analytics
