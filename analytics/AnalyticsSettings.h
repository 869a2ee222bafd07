#pragma once
// The build's analytics settings, packaged as the record "Halvane Analytics Settings".
#include <nlohmann/json.hpp>

#include <string>

namespace analytics {

struct AnalyticsSettings {
    static constexpr const char* ResourceName = "Halvane Analytics Settings";

    std::string FlurryKey;      // API key handed to the Flurry back-end
    std::string AppmetricaKey;  // API key handed to the AppMetrica back-end
    std::string MyTrackerKey;   // SDK key handed to the myTracker back-end
    bool IsLoggerEnabled = false;  // the library's own log lines on or off

    // The switch of a raw record: true only for a boolean true (absent or malformed: off).
    static bool LoggerEnabledIn(const nlohmann::json& record);
};

// Reads the fields it finds; a missing or mistyped field keeps its default (logged when the
// record's IsLoggerEnabled is set). A record that is not a JSON object does not convert
// (and counts as absent).
void from_json(const nlohmann::json& j, AnalyticsSettings& s);

}  // namespace analytics
