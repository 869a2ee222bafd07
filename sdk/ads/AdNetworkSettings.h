#pragma once
// How the two ad network stand-ins behave, from the settings record "Ad Network Settings"
// (sections "Primary" and "Alternative"), so tests and --resources can change it.
#include "engine/core/Resources.h"

#include <cstdint>
#include <string>

namespace sdk {

struct NetworkBehaviour {
    double LoadDelaySeconds = 0.5;  // real time from a load request to its result
    double FillRate = 1.0;          // share of loads that bring an advert, 0..1
    int LoadFailureCode = 3;
    std::string LoadFailureMessage = "No fill.";
    bool ShowFails = false;  // every show fails with the code and message below
    int ShowFailureCode = 1;
    std::string ShowFailureMessage = "The ad could not be shown.";
    int64_t PaidValueMicros = 2500;       // revenue reported for each impression
    double RewardedCountdownSeconds = 5;  // a rewarded video earns its reward when this ends
    uint32_t Seed = 1;                    // the fill decisions are a repeatable sequence
};

struct AdNetworkSettings {
    NetworkBehaviour Primary;
    NetworkBehaviour Alternative;
    float PixelsPerDp = 3;  // canvas pixels per density-independent pixel (1080 px / 360 dp)
};

inline constexpr const char* kAdNetworkSettingsRecord = "Ad Network Settings";

// The record, or the defaults when it is missing (logged) or malformed (logged per field).
AdNetworkSettings LoadAdNetworkSettings(const engine::Resources& resources);
NetworkBehaviour ParseNetworkBehaviour(const nlohmann::json& section, const std::string& recordName);

}  // namespace sdk
