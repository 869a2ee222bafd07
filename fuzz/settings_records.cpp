// Every settings record the game reads from its resources. The input is the record's file;
// the parsed record is then given to every reader, each of which must keep its promises:
// no throw, and each ranged field inside its range (a field outside keeps its default).
#include "ads/AdsService.h"
#include "ads/HalvaneAdsSettings.h"
#include "ads/location/RegionLookupSettings.h"
#include "analytics/AnalyticsSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "fuzz/FuzzSupport.h"
#include "portal/Rate.h"
#include "remote/RemoteSettings.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/consent/ConsentSdk.h"
#include "sdk/gaming/GamingServices.h"
#include "sdk/remote/RemoteConfig.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr const char* kInput = "Fuzz Input";

// The names the readers below look their records up by. The input reaches a reader only through
// its name here, because the scratch folder holds just the input's own file.
const char* const kRecords[] = {
    sdk::kAdNetworkSettingsRecord,
    sdk::kConsentSettingsRecord,
    sdk::gaming::GamingServicesSettings::RecordName,
    ads::AdsService::PrimarySettingsName,
    ads::AdsService::AlternativeSettingsName,
    analytics::AnalyticsSettings::ResourceName,
    remote::RemoteSettings::ResourceName,
    ads::RegionLookupSettings::RecordName,
    sdk::remote::RemoteConfigSettings::RecordName,
    game::StoreSettings::RecordName,
};

// Both ends are allowed. A NaN fails both comparisons and so counts as out of range.
bool In(double v, double lo, double hi) { return v >= lo && v <= hi; }

void CheckBehaviour(const sdk::NetworkBehaviour& b) {
    FUZZ_CHECK(In(b.LoadDelaySeconds, 0, 600));
    FUZZ_CHECK(In(b.FillRate, 0, 1));
    FUZZ_CHECK(In(static_cast<double>(b.PaidValueMicros), 0, 1e15));
    FUZZ_CHECK(In(b.RewardedCountdownSeconds, 0, 600));
}

// One engine serves every input, so records put by one input stay until the next replaces or
// removes them. The scratch folder is made while the engine's options are built, so it is also
// destroyed after the engine.
engine::Engine& TheEngine() {
    static engine::Engine engine([] {
        engine::EngineOptions o;
        o.resourceDirs = {fuzz::ScratchDir()};
        return o;
    }());
    return engine;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    // Builds the engine before the first input, so no input pays for its start.
    TheEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = TheEngine();
    engine::Resources& resources = engine.resources();
    {
        // The block closes the file, which flushes it before LoadJson opens it. Truncating drops
        // the tail of a longer earlier input.
        std::ofstream file(fuzz::ScratchDir() / (std::string(kInput) + ".json"), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Read from the file like any packaged record; one that does not parse leaves every
    // record missing, which each reader must take too.
    const auto record = resources.LoadJson(kInput);
    // Both branches are needed: without Remove, an input that does not parse would be checked
    // against the record of an earlier one.
    for (const char* name : kRecords) {
        if (record)
            resources.Put(name, *record);
        else
            resources.Remove(name);
    }

    const auto network = sdk::LoadAdNetworkSettings(resources);
    CheckBehaviour(network.Primary);
    CheckBehaviour(network.Alternative);
    FUZZ_CHECK(In(network.PixelsPerDp, 0.1, 100));

    const auto consent = sdk::LoadConsentBehaviour(resources);
    FUZZ_CHECK(In(consent.ResponseDelaySeconds, 0, 600));

    const auto gaming = sdk::gaming::GamingServices::ReadSettings(resources);
    FUZZ_CHECK(In(gaming.delayFrames, 0, 36000));

    for (const char* name : {ads::AdsService::PrimarySettingsName, ads::AdsService::AlternativeSettingsName}) {
        const auto raw = resources.LoadJson(name);
        // What was put or removed above must show through LoadJson: each name has a record exactly
        // when the input parsed.
        FUZZ_CHECK(raw.has_value() == record.has_value());
        if (!raw) continue;
        const auto ads = ads::HalvaneAdsSettings::FromJson(*raw, name);
        // Any JSON object must be accepted and anything else refused: {} gives settings, while [1]
        // or 42 gives none.
        FUZZ_CHECK(ads.has_value() == raw->is_object());
        if (!ads) continue;
        FUZZ_CHECK(In(ads->TimeLimit, 0, 86400));
        FUZZ_CHECK(In(ads->ClicksLimit, 0, 1000000));
        const auto groups = ads::HalvaneAdsSettings::Convert(*ads);
        // Converting may leave placements out or join them but must not add any: three placements
        // give at most three groups.
        FUZZ_CHECK(groups.size() <= ads->PlacementsAndroid.size());
    }

    const auto analyticsSettings = resources.Load<analytics::AnalyticsSettings>(analytics::AnalyticsSettings::ResourceName);
    // A record that parses but is not an object, such as 42, must load as nothing, just like a
    // missing one.
    FUZZ_CHECK(analyticsSettings.has_value() == (record && record->is_object()));
    if (record) (void)analytics::AnalyticsSettings::LoggerEnabledIn(*record);

    const auto remoteSettings = resources.Load<remote::RemoteSettings>(remote::RemoteSettings::ResourceName);
    FUZZ_CHECK(remoteSettings.has_value() == (record && record->is_object()));

    const auto region = ads::RegionLookupSettings::Load(resources);
    FUZZ_CHECK(In(region.TimeoutSeconds, 0.01, 300));

    const auto config = sdk::remote::RemoteConfig::ReadSettings(resources);
    // Infinity would pass the comparison with zero, hence isfinite. Zero itself is refused, unlike
    // in the throttle's range below.
    FUZZ_CHECK(std::isfinite(config.timeoutSeconds) && config.timeoutSeconds > 0);
    FUZZ_CHECK(In(config.throttleSeconds, 0, 86400));

    (void)game::StoreSettings::Load(engine);
    return 0;
}
