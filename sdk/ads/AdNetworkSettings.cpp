#include "sdk/ads/AdNetworkSettings.h"

#include "sdk/ads/SettingsReader.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace sdk {
namespace {
double NonNegative(double v, double fallback, const char* what) {
    if (std::isfinite(v) && v >= 0) return v;
    engine::Log::Warningf("settings \"{}\": {} {} is not a non-negative number; using {}", kAdNetworkSettingsRecord,
                          what, v, fallback);
    return fallback;
}
}  // namespace

NetworkBehaviour ParseNetworkBehaviour(const nlohmann::json& s, const std::string& name) {
    NetworkBehaviour b;
    ReadField(s, "LoadDelaySeconds", b.LoadDelaySeconds, name);
    ReadField(s, "FillRate", b.FillRate, name);
    ReadField(s, "LoadFailureCode", b.LoadFailureCode, name);
    ReadField(s, "LoadFailureMessage", b.LoadFailureMessage, name);
    ReadField(s, "ShowFails", b.ShowFails, name);
    ReadField(s, "ShowFailureCode", b.ShowFailureCode, name);
    ReadField(s, "ShowFailureMessage", b.ShowFailureMessage, name);
    ReadField(s, "PaidValueMicros", b.PaidValueMicros, name);
    ReadField(s, "RewardedCountdownSeconds", b.RewardedCountdownSeconds, name);
    ReadField(s, "Seed", b.Seed, name);
    const NetworkBehaviour defaults;
    b.LoadDelaySeconds = NonNegative(b.LoadDelaySeconds, defaults.LoadDelaySeconds, "LoadDelaySeconds");
    b.RewardedCountdownSeconds =
        NonNegative(b.RewardedCountdownSeconds, defaults.RewardedCountdownSeconds, "RewardedCountdownSeconds");
    if (!std::isfinite(b.FillRate)) b.FillRate = defaults.FillRate;
    b.FillRate = std::clamp(b.FillRate, 0.0, 1.0);
    if (b.PaidValueMicros < 0) b.PaidValueMicros = 0;
    return b;
}

AdNetworkSettings LoadAdNetworkSettings(const engine::Resources& resources) {
    AdNetworkSettings settings;
    auto record = resources.LoadJson(kAdNetworkSettingsRecord);
    if (!record || !record->is_object()) {
        engine::Log::Warningf("settings \"{}\" missing or not an object; the ad networks use their defaults",
                              kAdNetworkSettingsRecord);
        return settings;
    }
    const std::string name = kAdNetworkSettingsRecord;
    if (auto it = record->find("Primary"); it != record->end())
        settings.Primary = ParseNetworkBehaviour(*it, name + "/Primary");
    if (auto it = record->find("Alternative"); it != record->end())
        settings.Alternative = ParseNetworkBehaviour(*it, name + "/Alternative");
    ReadField(*record, "PixelsPerDp", settings.PixelsPerDp, name);
    if (!std::isfinite(settings.PixelsPerDp) || settings.PixelsPerDp <= 0)
        settings.PixelsPerDp = AdNetworkSettings{}.PixelsPerDp;
    return settings;
}

}  // namespace sdk
