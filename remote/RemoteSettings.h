#pragma once
// The build's remote-configuration settings, packaged as "Halvane Remote Settings".
#include <nlohmann/json.hpp>

#include <string>

namespace remote {

struct RemoteSettings {
    static constexpr const char* ResourceName = "Halvane Remote Settings";

    std::string ProjectNameForVariable;  // project word of the placement key
    std::string PrivacyPolicyVariable;   // remote key of the privacy-policy text
    bool IsLoggerEnabled = false;        // the library's own log lines on or off
};

// Reads the fields it finds; a missing or mistyped field keeps its default and is logged.
// A record that is not a JSON object does not convert (and counts as absent).
void from_json(const nlohmann::json& j, RemoteSettings& s);

}  // namespace remote
