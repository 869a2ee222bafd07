#pragma once
// The library's settings record ("Halvane Ads Settings" or "Yandex Ads Settings") and its
// conversion into a map from A/B group to ad-unit ids.
//
// Record form (JSON):
//   { "PlacementsIOS": [...], "PlacementsAndroid": [
//       { "PlacementType": "default", "RemotePair": [ { "BlockType": "_bannerID", "Identifier": "..." }, ... ] } ],
//     "EnableLimitations": true, "TimeLimit": 30, "ClicksLimit": 2, "IsLoggerEnabled": false }
// "PlacementType" takes the group's name or its number.
#include "contracts/PlacementType.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ads {

struct RemotePair {
    std::string BlockType;   // "_bannerID", "_interstitialID", "_interstitialSplashID", "_videoID"
    std::string Identifier;  // the network's ad-unit id for that block
};

struct Configurations {
    contracts::PlacementType PlacementType = contracts::PlacementType::default_;
    std::vector<ads::RemotePair> RemotePair;
};

// Carried with the settings types; nothing reads it.
struct VungleMediationPlacements {
    std::vector<std::string> InterstitialPlacements;
    std::vector<std::string> RewardedPlacements;
};

// A/B group -> block key -> ad-unit id.
using PlacementMap = std::map<contracts::PlacementType, std::map<std::string, std::string>>;

struct HalvaneAdsSettings {
    std::vector<Configurations> PlacementsIOS;  // not read: the service uses PlacementsAndroid
    std::vector<Configurations> PlacementsAndroid;
    bool EnableLimitations = true;
    float TimeLimit = 30;  // seconds between two interstitials; 0 switches the time rule off
    int32_t ClicksLimit = 2;
    bool IsLoggerEnabled = false;

    // The group map of PlacementsAndroid, in list order. A repeated group or block key
    // keeps the first one (logged when IsLoggerEnabled).
    static PlacementMap Convert(const HalvaneAdsSettings& adsSettings);

    // The record read from JSON; absent when it is not an object. Fields that are missing
    // keep their defaults; malformed ones keep them too, logged when the record's own
    // IsLoggerEnabled is set.
    static std::optional<HalvaneAdsSettings> FromJson(const nlohmann::json& record, const std::string& recordName);
};

}  // namespace ads
