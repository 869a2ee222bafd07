#include "analytics/AnalyticsLogger.h"

#include "analytics/HalvaneAnalyticsException.h"
#include "engine/core/Log.h"

namespace analytics {

bool AnalyticsLogger::Enabled() const {
    // With the console switched off the line would be dropped anyway: skip building it.
    return _analyticsSettings && _analyticsSettings->IsLoggerEnabled && engine::Log::Enabled();
}

void AnalyticsLogger::ThrowNotSetupException() { throw HalvaneAnalyticsException(NotSetupMessage); }

void AnalyticsLogger::Log(const std::string& s, const contracts::ParamMap& parameters) {
    if (!Enabled()) return;  // don't build a line nobody will see
    std::string list;
    for (auto& [name, value] : parameters) {
        list += name;
        list += " : ";
        list += contracts::TextForm(value);
        list += ", ";
    }
    engine::Log::Infof("[IAnalytics] Send Event: {} Parameters: [{}]", s, list);
}

void AnalyticsLogger::LogWithoutFormat(const std::string& s) { Log(engine::LogLevel::Info, s); }

void AnalyticsLogger::Log(engine::LogLevel level, const std::string& s) {
    if (!Enabled()) return;
    engine::Log::Write(level, "[IAnalytics] " + s);
}

}  // namespace analytics
