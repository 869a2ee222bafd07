/*
 * Builds the settings of both ad networks from one JSON record. Loading starts from a fully
 * defaulted struct and then fills in what the record holds, so a missing record or section leaves
 * the values declared in the header in force. Both sections go through the same parser and so
 * share field names and ranges.
 */
#include "sdk/ads/AdNetworkSettings.h"

#include "sdk/ads/SettingsReader.h"

#include "engine/core/Log.h"


namespace sdk {
namespace {
// Longer than any advert takes; a larger value would hold a load or a reward for ever.
constexpr engine::FieldRange kSeconds{0, 600};
}  // namespace

NetworkBehaviour ParseNetworkBehaviour(const nlohmann::json& s, const std::string& name) {
    NetworkBehaviour b;
    ReadField(s, "LoadDelaySeconds", b.LoadDelaySeconds, name, "", kSeconds);
    ReadField(s, "FillRate", b.FillRate, name, "", {0, 1});
    ReadField(s, "LoadFailureCode", b.LoadFailureCode, name);
    ReadField(s, "LoadFailureMessage", b.LoadFailureMessage, name);
    ReadField(s, "ShowFails", b.ShowFails, name);
    ReadField(s, "ShowFailureCode", b.ShowFailureCode, name);
    ReadField(s, "ShowFailureMessage", b.ShowFailureMessage, name);
    // The bound 1e15 is exact as a double and far below the int64_t maximum of about 9.2e18, so a
    // value in range converts without overflow.
    ReadField(s, "PaidValueMicros", b.PaidValueMicros, name, "", {0, 1e15});
    ReadField(s, "RewardedCountdownSeconds", b.RewardedCountdownSeconds, name, "", kSeconds);
    ReadField(s, "Seed", b.Seed, name);
    return b;
}

AdNetworkSettings LoadAdNetworkSettings(const engine::Resources& resources) {
    AdNetworkSettings settings;
    auto record = resources.LoadJson(kAdNetworkSettingsRecord);
    // A root that is an array or a plain value counts as missing too.
    if (!record || !record->is_object()) {
        engine::Log::Warningf("settings \"{}\" missing or not an object; the ad networks use their defaults",
                              kAdNetworkSettingsRecord);
        return settings;
    }
    const std::string name = kAdNetworkSettingsRecord;
    // An absent section is skipped, and the other one is still read.
    if (auto it = record->find("Primary"); it != record->end())
        settings.Primary = ParseNetworkBehaviour(*it, name + "/Primary");
    if (auto it = record->find("Alternative"); it != record->end())
        settings.Alternative = ParseNetworkBehaviour(*it, name + "/Alternative");
    ReadField(*record, "PixelsPerDp", settings.PixelsPerDp, name, "", {0.1, 100});
    return settings;
}

}  // namespace sdk
