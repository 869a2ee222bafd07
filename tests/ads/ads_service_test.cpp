// The advertising service end to end on the stand-ins: the region decides the network, the
// settings give the ids, the stored switch decides the blocks' state and the limitations.
#include "AdsTestKit.h"
#include "ads/AdsLogger.h"
#include "ads/AdsService.h"
#include "ads/HalvaneAdsException.h"
#include "ads/alternative/YandexMobileAdsInterstitialAd.h"
#include "ads/blocks/Interstitial.h"
#include "ads/location/RegionLookupSettings.h"
#include "engine/core/Log.h"
#include "sdk/ads/AlternativeAdNetwork.h"
#include "sdk/ads/PrimaryAdNetwork.h"

#include <gtest/gtest.h>

using adstest::LoopbackServer;
using adstest::RecordingAnalytics;
using adstest::World;
using contracts::PlacementType;

namespace {

// "/xx" answers a page that assigns the code xx; "/none" one that assigns nothing.
std::optional<std::string> LookupPages(const std::string& path) {
    // Has to be tested first, because the line below would turn this path into a page assigning
    // the code "none".
    if (path == "/none") return LoopbackServer::Ok("<html>nothing here</html>");
    // Dropping the leading slash leaves the code itself, so "/uk" is answered with a script that
    // assigns 'uk'.
    return LoopbackServer::Ok("<script>google.kHL='" + path.substr(1) + "';</script>");
}

// Every test gets a fresh fixture, so the recorded events start empty. Within one test, the worlds
// of a case loop share the same server, analytics and logger. Test bodies declare the world before
// the service, so the service, which is handed the world's engine, is destroyed first.
class AdsServiceTest : public ::testing::Test {
protected:
    // A service whose region lookup answers `code` ("none": a page without one).
    std::unique_ptr<ads::AdsService> Service(World& world, const std::string& code) {
        // The address is stored in this world's own resources, so each case can be given another
        // region from the same server. It must be in place before Initialize starts the lookup.
        world.engine.resources().Put(ads::RegionLookupSettings::RecordName, {{"PageAddress", server.Url("/" + code)}});
        return std::make_unique<ads::AdsService>(world.engine, analytics, logger);
    }
    // Initialises and runs frames until onInitialize has run; returns how often it ran.
    int Start(World& world, ads::AdsService& service, PlacementType group) {
        // A counter rather than a flag, so a completion that runs twice is visible to the caller.
        int done = 0;
        service.Initialize(
            group, [&done] { ++done; }, false);
        // No frame has run since Initialize, so the answer to the lookup cannot have been taken up
        // yet.
        EXPECT_FALSE(service.GetPlacements()) << "no ids before the lookup has answered";
        // The lookup goes through a real socket while the engine's clock is virtual, so a fixed
        // number of frames would not be enough. FramesUntil gives up after ten real seconds.
        // EXPECT is used because the ASSERT macros need a function returning void.
        EXPECT_TRUE(world.FramesUntil([&] {
            world.engine.Get<sdk::AlternativeAdNetwork>().WaitForEvents();
            return done > 0;
        }));
        // Frames after completion leave time for the blocks' first loads and for a wrongly
        // repeated completion, which the returned count would then include. The wait comes before
        // the last two frames so that these can deliver what the alternative network has raised.
        world.Frames(5);
        world.engine.Get<sdk::AlternativeAdNetwork>().WaitForEvents();
        world.Frames(2);
        return done;
    }

    // The fixture outlives the locals of a test body, so the server is still there when a service
    // is destroyed.
    LoopbackServer server{&LookupPages};
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<ads::AdsLogger> logger = std::make_shared<ads::AdsLogger>();
};

// The decision is a plain question to the service: no lookup, no Initialize and no frames are
// needed.
TEST_F(AdsServiceTest, OnlyRuBeAndUkOutsideTheEditorSelectTheAlternativeNetwork) {
    struct Case {
        std::string code;
        bool editor;
        bool alternative;
    };
    // The code must match whole and in lower case: "ru" selects the alternative network, while
    // "RU" and "ru-RU" do not. The editor overrides even a matching code, as the second "ru" row
    // shows.
    const std::vector<Case> cases = {{"ru", false, true},    {"be", false, true},       {"uk", false, true},
                                     {"ru", true, false},    {"ru-RU", false, false},   {"RU", false, false},
                                     {"", false, false},     {"default", false, false}, {"en", false, false},
                                     {"pt-BR", false, false}};
    for (const Case& c : cases) {
        // Only the first two options are given: no data directory, hence an in-memory store, and
        // the editor flag. Start time and resource folders keep their defaults.
        World world({std::nullopt, c.editor});
        ads::AdsService service(world.engine, analytics, logger);
        EXPECT_EQ(service.ShouldEnableAlternativeAds(c.code), c.alternative)
            << "'" << c.code << "' editor " << c.editor;
    }
}

// Covers the path from the region's code to the network, the ids and the first loads. A page
// without a code must end like an ordinary region, with the primary network, and not stall
// start-up.
TEST_F(AdsServiceTest, StartUpBuildsTheRegionsNetworkWithTheGroupsIdsAndCompletesOnce) {
    struct Case {
        std::string code;
        PlacementType group;
        bool alternative;
        contracts::Placements ids;
    };
    // The ids come from the packaged settings, in the order banner, interstitial, splash
    // interstitial, rewarded. The group's name is the suffix, so an id taken from another group
    // fails the comparison.
    const std::vector<Case> cases = {
        {"en",
         PlacementType::test,
         false,
         {"halvane-banner-test", "halvane-interstitial-test", "halvane-interstitial-splash-test",
          "halvane-rewarded-test"}},
        {"none",
         PlacementType::control,
         false,
         {"halvane-banner-control", "halvane-interstitial-control", "halvane-interstitial-splash-control",
          "halvane-rewarded-control"}},
        {"uk",
         PlacementType::test2_win,
         true,
         {"alt-banner-test2_win", "alt-interstitial-test2_win", "alt-interstitial-splash-test2_win",
          "alt-rewarded-test2_win"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        World world;
        auto service = Service(world, c.code);
        EXPECT_EQ(Start(world, *service, c.group), 1);
        EXPECT_EQ(service->isSng(), c.alternative);
        EXPECT_EQ(service->GetPlacements(), c.ids);
        auto interstitial = service->GetCurrentInterstitial();
        // Fatal on failure, because the lines below rely on a block having been built.
        ASSERT_TRUE(interstitial && service->GetBanner() && service->GetRewarded());
        // The two casts together show that the block is of the expected class and not of the other
        // network's.
        EXPECT_EQ(dynamic_cast<ads::YandexMobileAdsInterstitialAd*>(interstitial.get()) != nullptr, c.alternative);
        EXPECT_EQ(dynamic_cast<ads::Interstitial*>(interstitial.get()) != nullptr, !c.alternative);
        // For "uk" the primary network must be left alone: neither initialised nor switched to
        // raising its events on the main thread.
        auto& primary = world.engine.Get<sdk::PrimaryAdNetwork>();
        EXPECT_EQ(primary.initialized(), !c.alternative);
        EXPECT_EQ(primary.raisesEventsOnMainThread(), !c.alternative);
        // Rewarded, then interstitial, then banner, each with the group's id.
        const auto& loads =
            (c.alternative ? static_cast<sdk::AdNetworkBase&>(world.engine.Get<sdk::AlternativeAdNetwork>())
                           : static_cast<sdk::AdNetworkBase&>(primary))
                .loads();
        // Guards the indexing below. Later loads are allowed, so only the first three are pinned
        // down.
        ASSERT_GE(loads.size(), 3u);
        EXPECT_EQ(loads[0], (sdk::LoadRecord{sdk::AdFormat::Rewarded, c.ids.Rewarded}));
        EXPECT_EQ(loads[1], (sdk::LoadRecord{sdk::AdFormat::Interstitial, c.ids.Interstitial}));
        EXPECT_EQ(loads[2], (sdk::LoadRecord{sdk::AdFormat::Banner, c.ids.Banner}));
    }
}

// A start with ads switched off still has to complete, since the caller waits for the completion.
// Only a stored 0 disables: a missing value and one of the wrong type both count as enabled.
TEST_F(AdsServiceTest, TheStoredSwitchDecidesTheBlocksAndTheLimitationsAtStartUp) {
    struct Case {
        std::string name;
        std::function<void(engine::IPrefs&)> store;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"nothing stored", [](engine::IPrefs&) {}, true},
        {"1 stored", [](engine::IPrefs& p) { p.SetInt("AdsShowLogic.Ads", 1); }, true},
        {"0 stored", [](engine::IPrefs& p) { p.SetInt("AdsShowLogic.Ads", 0); }, false},
        {"text stored where a number belongs", [](engine::IPrefs& p) { p.SetString("AdsShowLogic.Ads", "off"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        // The switch must be stored before start-up, which reads it when deciding what to load.
        c.store(world.engine.prefs());
        auto service = Service(world, "en");
        EXPECT_EQ(Start(world, *service, PlacementType::default_), 1) << "start-up completes either way";
        EXPECT_EQ(service->GetAdsEnabled(), c.enabled);
        // The limitations object and its scene object exist together or not at all.
        EXPECT_EQ(service->limitations() != nullptr, c.enabled);
        EXPECT_EQ(world.engine.Find("Interstitial Limitations Handler") != nullptr, c.enabled);
        auto& network = world.engine.Get<sdk::PrimaryAdNetwork>();
        std::vector<sdk::AdFormat> formats;
        for (auto& l : network.loads()) formats.push_back(l.format);
        if (c.enabled) {
            EXPECT_EQ(formats, (std::vector<sdk::AdFormat>{sdk::AdFormat::Rewarded, sdk::AdFormat::Interstitial,
                                                           sdk::AdFormat::Banner}));
            int ends = 0, fails = 0;
            // An ad declined by the limitations reports through the end callback, not the failure
            // callback, so a caller simply carries on. Both callbacks are checked without running
            // a frame, so the answer must come within the call.
            service->GetCurrentInterstitial()->ShowInterstitial(
                "start", [&] { ++ends; }, [&] { ++fails; }, false);
            EXPECT_EQ(ends, 1) << "no presses yet: declined";
            EXPECT_EQ(fails, 0);
        } else {
            EXPECT_EQ(formats, (std::vector<sdk::AdFormat>{sdk::AdFormat::Rewarded})) << "rewarded stays available";
        }
    }
}

// The limitations are set up at start-up only. Enabling ads later brings the blocks to life but
// not the limitations, so the first interstitial shows without any press.
TEST_F(AdsServiceTest, EnablingAfterADisabledStartRunsInterstitialsWithoutLimitations) {
    World world;
    world.engine.prefs().SetInt(ads::AdsService::AdsShowLogicAds, 0);
    auto service = Service(world, "en");
    ASSERT_EQ(Start(world, *service, PlacementType::default_), 1);
    auto interstitial = service->GetCurrentInterstitial();
    int ends = 0, fails = 0;
    interstitial->ShowInterstitial(
        "Game", [&] { ++ends; }, [&] { ++fails; }, false);
    // A disabled block answers at once through the failure callback and sends no event.
    EXPECT_EQ(fails, 1);
    EXPECT_TRUE(analytics->sent.empty());

    std::vector<bool> told;
    service->GetBanner()->AddBannerShowListener([&](bool shown) { told.push_back(shown); });
    service->EnableAds(false);
    EXPECT_EQ(world.engine.prefs().GetInt(ads::AdsService::AdsShowLogicAds), 1);
    EXPECT_TRUE(told.empty()) << "ShowBanner came while the banner was still disabled";
    // Gives the newly enabled interstitial time to load; with a load delay of 0 the network fills
    // at the next frame.
    world.Frames(2);
    interstitial->ShowInterstitial(
        "Game", [&] { ++ends; }, [&] { ++fails; }, false);
    EXPECT_TRUE(world.engine.Get<sdk::PrimaryAdNetwork>().showing()) << "shown with no press: no limitations";
    EXPECT_EQ(service->limitations(), nullptr);
    // The end callback is expected once a frame has run after the close.
    world.engine.Get<sdk::PrimaryAdNetwork>().CloseShowing();
    world.Frames(1);
    EXPECT_EQ(ends, 1);

    service->DisableAds();
    EXPECT_EQ(world.engine.prefs().GetInt(ads::AdsService::AdsShowLogicAds), 0);
    // Disabling tells the listener false exactly once, and that is the first notice it has had, as
    // enabling sent none.
    EXPECT_EQ(told, std::vector<bool>{false});
    interstitial->ShowInterstitial(
        "Game", [&] { ++ends; }, [&] { ++fails; }, false);
    // The counters run through the whole test: one failure before enabling and one after
    // disabling, with the successful show in between counted in ends.
    EXPECT_EQ(fails, 2);
}

TEST_F(AdsServiceTest, SettingsWithGapsFallBackAndStartUpStillCompletes) {
    // Each entry carries a different defect: a group given by number, a repeated block, a missing
    // block, a repeated group, an unknown group, an entry that is no object, and text in a numeric
    // field.
    const nlohmann::json record = {{"PlacementsAndroid",
                                    {{{"PlacementType", "default"},
                                      {"RemotePair",
                                       {{{"BlockType", "_bannerID"}, {"Identifier", "b0"}},
                                        {{"BlockType", "_interstitialID"}, {"Identifier", "i0"}},
                                        {{"BlockType", "_interstitialSplashID"}, {"Identifier", "s0"}},
                                        {{"BlockType", "_videoID"}, {"Identifier", "v0"}}}}},
                                     {{"PlacementType", 1},  // control, by number
                                      {"RemotePair",
                                       {{{"BlockType", "_bannerID"}, {"Identifier", "b1"}},
                                        {{"BlockType", "_bannerID"}, {"Identifier", "b1-again"}},
                                        {{"BlockType", "_interstitialID"}, {"Identifier", "i1"}},
                                        {{"BlockType", "_interstitialSplashID"}, {"Identifier", "s1"}}}}},
                                     {{"PlacementType", "control"},
                                      {"RemotePair", {{{"BlockType", "_videoID"}, {"Identifier", "second control"}}}}},
                                     {{"PlacementType", "no such group"}, {"RemotePair", nlohmann::json::array()}},
                                     "not an entry"}},
                                   {"TimeLimit", "thirty"},
                                   {"IsLoggerEnabled", true}};
    struct Case {
        PlacementType group;
        contracts::Placements ids;
        std::vector<std::string> logged;
    };
    // Group test has no entry and takes all four ids of default. Group control keeps "b1" over
    // "b1-again" and has an empty rewarded id: the second control entry is dropped whole, not
    // merged, and a missing block is not filled from default.
    const std::vector<Case> cases = {
        {PlacementType::test, {"b0", "i0", "s0", "v0"}, {"no placements for group \"test\"; using \"default\""}},
        {PlacementType::control,
         {"b1", "i1", "s1", ""},
         {"block \"_bannerID\" appears twice in group \"control\"; the first is kept",
          "group \"control\" appears twice; the first is kept", "group \"control\" has no \"_videoID\"",
          "unknown PlacementType \"no such group\"", "TimeLimit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(contracts::ToString(c.group));
        World world;
        world.engine.resources().Put("Halvane Ads Settings", record);
        // Capturing begins before the service exists, so messages from its construction and
        // start-up are both included.
        engine::LogCapture log;
        auto service = Service(world, "en");
        EXPECT_EQ(Start(world, *service, c.group), 1);
        EXPECT_EQ(service->GetPlacements(), c.ids);
        // The expected texts are fragments, so "TimeLimit" only requires that some line mentions
        // that field.
        for (auto& line : c.logged) EXPECT_TRUE(log.Contains(line)) << line;
    }
}

TEST_F(AdsServiceTest, AMissingSettingsRecordRaisesTheNotSetUpErrorAndBuildsNothing) {
    ads::AdsLogger bare;
    try {
        bare.ThrowNotSetupException();
        FAIL() << "no exception";
    } catch (const ads::HalvaneAdsException& e) {
        EXPECT_STREQ(
            e.what(),
            "File not found - Halvane Ads Settings.asset\nPlease, setup through Halvane/Create Ads Settings menu\n");
    }

    // Declared before the world so that the folder outlives the engine reading from it.
    adstest::TempDir empty;
    // With an empty resource folder the library's settings cannot be found, while the network and
    // lookup records are still put in by code. The lookup therefore succeeds and start-up fails
    // only at the settings.
    World world({std::nullopt, false, adstest::TestNow(), {empty.path()}});
    engine::LogCapture log;
    auto service = Service(world, "uk");
    int done = 0;
    service->Initialize(
        PlacementType::default_, [&] { ++done; }, false);
    // Start cannot be used here, as it expects a completion. The logged region marks the point
    // where the lookup has answered, and the three frames after it leave room for the error or for
    // a wrong completion.
    ASSERT_TRUE(world.FramesUntil([&] { return log.Contains("[Location] uk"); }));
    world.Frames(3);
    EXPECT_TRUE(log.Contains("File not found - Halvane Ads Settings.asset")) << "the engine logs the library's error";
    EXPECT_EQ(done, 0);
    EXPECT_EQ(service->GetBanner(), nullptr);
    EXPECT_EQ(service->GetCurrentInterstitial(), nullptr);
    // The lookup's scene object must be gone even though start-up failed.
    EXPECT_EQ(world.engine.Find("Location Definer"), nullptr);
}

TEST_F(AdsServiceTest, TheLibraryLogsOnlyWhenItsSettingsSwitchItOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        World world;
        // A changed copy of the packaged record, so the two runs differ in the logger switch
        // alone.
        auto record = *world.engine.resources().LoadJson("Halvane Ads Settings");
        record["IsLoggerEnabled"] = on;
        world.engine.resources().Put("Halvane Ads Settings", record);
        engine::LogCapture log;
        auto service = Service(world, "en");
        Start(world, *service, PlacementType::test_win);
        EXPECT_EQ(log.Count("[IAds] Initialize Ads With test_win"), on ? 1u : 0u);
        // Counting the bare prefix as well shows that the line above is the library's only one
        // during start-up, and that there is none when switched off.
        EXPECT_EQ(log.Count("[IAds] "), on ? 1u : 0u);
    }
}

TEST_F(AdsServiceTest, ThePersonalisationFlagIsKeptAsTextUnderItsMisspelledKey) {
    World world;
    ads::AdsService service(world.engine, analytics, logger);
    EXPECT_FALSE(service.IsNonPersonalized());
    service.SetNonPersonalized(true);
    EXPECT_TRUE(service.IsNonPersonalized());
    // The key's spelling is part of the stored data: correcting it would lose the choice already
    // saved on a device.
    EXPECT_EQ(world.engine.prefs().GetString("GoogleAds.PersonilizedAds"), "1");
    service.SetNonPersonalized(false);
    EXPECT_EQ(world.engine.prefs().GetString("GoogleAds.PersonilizedAds"), "0");
    // The flag is read as text, so even the number 1 does not count as set.
    world.engine.prefs().SetInt("GoogleAds.PersonilizedAds", 1);
    EXPECT_FALSE(service.IsNonPersonalized()) << "a number where text belongs reads as the default";
    service.DisableAds();  // before start-up: only the stored choice changes
    EXPECT_FALSE(service.GetAdsEnabled());
}

TEST_F(AdsServiceTest, TheOverlaysCloseControlIsPressedLikeAnyButton) {
    World world;
    world.engine.prefs().SetInt(ads::AdsService::AdsShowLogicAds, 1);
    auto service = Service(world, "en");
    ASSERT_EQ(Start(world, *service, PlacementType::default_), 1);
    int ends = 0;
    // No press has been made, yet this call shows an ad, unlike the declined one in the
    // stored-switch test, which passes false as its last argument. It also passes no failure
    // callback.
    service->GetCurrentInterstitial()->ShowInterstitial(
        "Game", [&] { ++ends; }, nullptr, true);
    world.Frames(1);
    ASSERT_NE(world.FindByOperation("CloseAd"), nullptr);
    // Tap presses at the centre of the control found and runs two frames itself, so the close
    // takes the same route as a finger's press.
    EXPECT_TRUE(world.Tap("CloseAd"));
    world.Frames(1);
    EXPECT_EQ(ends, 1);
    // The search skips inactive objects, so this holds whether the overlay was hidden or
    // destroyed.
    EXPECT_EQ(world.FindByOperation("CloseAd"), nullptr);
}

}  // namespace
