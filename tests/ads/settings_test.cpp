// The advertising records read from outside: numbers out of range and hostile nesting.
#include "support/TempDir.h"

#include "ads/HalvaneAdsSettings.h"
#include "ads/location/RegionLookupSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/consent/ConsentSdk.h"

#include <gtest/gtest.h>

#include <fstream>

// Feeds the settings loaders values that are valid JSON but unusable: out of range, of the wrong
// kind or nested too deeply. Records come either from memory through Put or from files in a
// temporary directory. A bad field falls back to its default while the rest of its record is still
// read, whereas nesting of extreme depth costs the whole record. Log captures opened before the
// loads collect the warnings.
TEST(AdsSettingsTest, HugeOrNegativeNumbersKeepTheirDefaultsWithOneWarningEach) {
    // With no directories to search, the records can come only from the Put calls below.
    engine::Resources resources(std::vector<std::filesystem::path>{});
    engine::LogCapture log;

    resources.Put("Region Lookup Settings", {{"PageAddress", "https://x.test/"}, {"TimeoutSeconds", 1e300}});
    EXPECT_EQ(ads::RegionLookupSettings::Load(resources).TimeoutSeconds, 5);

    resources.Put("Consent Settings", {{"ResponseDelaySeconds", 1e300}, {"ErrorCode", 1e300}});
    auto consent = sdk::LoadConsentBehaviour(resources);
    EXPECT_EQ(consent.ResponseDelaySeconds, sdk::ConsentBehaviour{}.ResponseDelaySeconds);
    EXPECT_EQ(consent.ErrorCode, sdk::ConsentBehaviour{}.ErrorCode);

    // The bad values differ in kind: far too large, a rate above 1, negative, fractional, and zero
    // for PixelsPerDp. Primary and Alternative each get three of them, and both are compared with
    // the same default behaviour.
    resources.Put("Ad Network Settings",
                  {{"Primary", {{"LoadDelaySeconds", 1e300}, {"LoadFailureCode", 1e300}, {"FillRate", 1.5}}},
                   {"Alternative", {{"RewardedCountdownSeconds", -1}, {"PaidValueMicros", -5}, {"Seed", 2.5}}},
                   {"PixelsPerDp", 0}});
    auto networks = sdk::LoadAdNetworkSettings(resources);
    const sdk::NetworkBehaviour defaults;
    EXPECT_EQ(networks.Primary.LoadDelaySeconds, defaults.LoadDelaySeconds);
    EXPECT_EQ(networks.Primary.LoadFailureCode, defaults.LoadFailureCode);
    EXPECT_EQ(networks.Primary.FillRate, defaults.FillRate);
    EXPECT_EQ(networks.Alternative.RewardedCountdownSeconds, defaults.RewardedCountdownSeconds);
    EXPECT_EQ(networks.Alternative.PaidValueMicros, defaults.PaidValueMicros);
    EXPECT_EQ(networks.Alternative.Seed, defaults.Seed);
    EXPECT_EQ(networks.PixelsPerDp, sdk::AdNetworkSettings{}.PixelsPerDp);

    // Dropping the sign of -30 would also give the default of 30, so the value alone proves little
    // here. The count of "ignored" lines below tells the two apart.
    auto halvane = ads::HalvaneAdsSettings::FromJson({{"ClicksLimit", 1e300}, {"TimeLimit", -30}, {"IsLoggerEnabled", true}}, "Halvane Ads Settings");
    ASSERT_TRUE(halvane);
    EXPECT_EQ(halvane->ClicksLimit, 2) << "a press limit of INT_MIN would always be met";
    EXPECT_EQ(halvane->TimeLimit, 30);

    // These are the twelve bad fields put above. No name occurs in two records and each record is
    // loaded once, so exactly one line per name is expected from the shared log.
    const char* fields[] = {"TimeoutSeconds", "ResponseDelaySeconds", "ErrorCode", "LoadDelaySeconds",
                            "LoadFailureCode", "FillRate", "RewardedCountdownSeconds", "PaidValueMicros",
                            "Seed", "PixelsPerDp", "ClicksLimit", "TimeLimit"};
    for (const char* f : fields)
        EXPECT_EQ(log.Count(std::string("field \"") + f + "\" ignored"), 1u) << f;
}

TEST(AdsSettingsTest, ADeeplyNestedValueIsReportedInAShortLine) {
    testsupport::TempDir dir("pr-ads-settings");
    // The value is 121 characters long: 60 opening brackets, the digit and 60 closing ones. Quoted
    // in full it would swamp a log line, so the messages describe only the outermost array, which
    // holds one element.
    const std::string deep = std::string(60, '[') + "1" + std::string(60, ']');
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(dir.path() / "Region Lookup Settings.json")
        << R"({"PageAddress": "https://x.test/", "TimeoutSeconds": )" << deep << "}";
    // The first placement has an array for its type and is dropped. The second has a known type
    // and stays despite its malformed RemotePair, which leaves one placement.
    std::ofstream(dir.path() / "Deep Ads.json")
        << R"({"IsLoggerEnabled": true, "PlacementsAndroid": [{"PlacementType": )" << deep
        << R"(}, {"PlacementType": "control", "RemotePair": [)" << deep << "]}]}";
    engine::Resources resources({dir.path()});
    engine::LogCapture log;
    EXPECT_EQ(ads::RegionLookupSettings::Load(resources).TimeoutSeconds, 5);
    auto record = resources.LoadJson("Deep Ads");
    ASSERT_TRUE(record);
    auto halvane = ads::HalvaneAdsSettings::FromJson(*record, "Deep Ads");
    ASSERT_TRUE(halvane);
    EXPECT_EQ(halvane->PlacementsAndroid.size(), 1u);
    EXPECT_TRUE(log.Contains("unknown PlacementType [array of 1]"));
    EXPECT_TRUE(log.Contains("malformed RemotePair [array of 1]"));
    for (auto& line : log.Lines()) EXPECT_LT(line.text.size(), 200u) << line.text;

    // Deeper than any record: refused whole, never walked.
    std::ofstream(dir.path() / "Region Lookup Settings.json")
        << R"({"PageAddress": "https://x.test/", "TimeoutSeconds": )" << std::string(500000, '[')
        << std::string(500000, ']') << "}";
    // The address is valid text, so an empty result shows that the whole record was refused,
    // unlike the 60-level value, which cost only its own field. The check also relies on this Load
    // reading the rewritten file and not reusing the earlier record.
    EXPECT_TRUE(ads::RegionLookupSettings::Load(resources).PageAddress.empty());
}
