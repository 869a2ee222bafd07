// The advertising library says nothing of its own unless its settings record switches its
// lines on: fallbacks, malformed fields, unreadable stored times, store failures and failed
// main-thread work behave the same either way, and are only written when it is on.
#include "AdsTestKit.h"
#include "ads/AdsLogger.h"
#include "ads/AdsService.h"
#include "ads/alternative/MainThreadQueue.h"
#include "ads/blocks/Limitations.h"
#include "ads/location/RegionLookupSettings.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <stdexcept>

using adstest::RecordingAnalytics;
using contracts::PlacementType;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A store that refuses every write once told to, as a full disk would.
class RefusingPrefs : public engine::MemoryPrefs {
public:
    // Starts off so that the app can be set up and the unreadable launch time stored; the test
    // turns it on just before the writes that have to fail.
    bool refuse = false;
    void SetInt(const std::string& key, int value) override {
        // Throws before the base class is called, so a refused write leaves the earlier value in
        // place.
        if (refuse) throw engine::StoreError("disk full");
        MemoryPrefs::SetInt(key, value);
    }
    void SetString(const std::string& key, const std::string& value) override {
        if (refuse) throw engine::StoreError("disk full");
        MemoryPrefs::SetString(key, value);
    }
};

// The service is declared after the engine it is given, so it is destroyed before it.
struct App {
    // Does not own the store: the pointer is taken before ownership moves into the engine options,
    // and it is valid as long as the engine lives.
    RefusingPrefs* prefs = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<ads::AdsLogger> logger = std::make_shared<ads::AdsLogger>();
    std::unique_ptr<ads::AdsService> service;

    explicit App(bool loggerEnabled) {
        auto store = std::make_unique<RefusingPrefs>();
        prefs = store.get();
        engine::EngineOptions o;
        o.prefs = std::move(store);
        o.now = adstest::TestNow();
        o.resourceDirs = {PR_PACKAGED_RESOURCES};
        engine = std::make_unique<engine::Engine>(std::move(o));
        auto& r = engine->resources();
        r.Put("Ad Network Settings", {{"Primary", {{"LoadDelaySeconds", 0}, {"FillRate", 1.0}}}});
        r.Put(ads::RegionLookupSettings::RecordName, {{"PageAddress", ""}});
        // Only the "default" group, a malformed field and the switch under test.
        auto record = *r.LoadJson(ads::AdsService::PrimarySettingsName);
        // Keeps just the first placement group, so the "control" group asked for later is absent
        // and the fallback has to step in.
        record["PlacementsAndroid"] = nlohmann::json::array({record["PlacementsAndroid"][0]});
        // Text where a number belongs makes this one field malformed while the rest of the record
        // stays usable.
        record["TimeLimit"] = "thirty";
        record["IsLoggerEnabled"] = loggerEnabled;
        r.Put(ads::AdsService::PrimarySettingsName, record);
        service = std::make_unique<ads::AdsService>(*engine, analytics, logger);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(kFrame);
    }
};

}  // namespace

TEST(AdsLoggingSwitch, TheLibrarysLinesAppearOnlyWhenItsSettingsSwitchThemOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        App app(on);
        app.prefs->SetString(ads::Limitations::InterstitialTimer, "not a time");
        ads::MainThreadQueue::Initialize(*app.engine);
        // Capturing starts after the service has been built, so the expected line about the
        // malformed settings has to be written during Initialize or later.
        engine::LogCapture log;

        int done = 0;
        app.service->Initialize(
            PlacementType::control, [&] { ++done; }, false);
        // Stops at the first frame in which start-up is done and gives up after 60, so a start-up
        // that never ends fails the assertion below and does not hang the test.
        for (int i = 0; i < 60 && !done; ++i) app.Frames(1);
        ASSERT_EQ(done, 1);
        // The same fallback either way: the "default" ids.
        ASSERT_TRUE(app.service->GetPlacements());
        EXPECT_EQ(app.service->GetPlacements()->Banner, "halvane-banner-default");

        // The last argument leaves the restrictions on, so the limitations, which look at the
        // stored launch time, are consulted.
        app.service->GetCurrentInterstitial()->ShowInterstitial("StartScreen", [] {}, [] {}, false);
        // From here on both setters of the service hit a failing store. The exception must not
        // leave them, otherwise the test would end here.
        app.prefs->refuse = true;
        app.service->DisableAds();
        app.service->SetNonPersonalized(true);
        // The exception is thrown while a frame drains the queue; it has to be caught there, since
        // Frames has no handler of its own.
        ads::MainThreadQueue::Enqueue([] { throw std::runtime_error("boom"); });
        app.Frames(2);

        const char* lines[] = {
            "[IAds] Initialize Ads With control",
            "[IAds] settings \"Halvane Ads Settings\"",  // the malformed TimeLimit
            "[IAds] the settings have no placements for group \"control\"; using \"default\"",
            "[IAds] stored \"Interstitial_Timer\" value \"not a time\" is not a date-time",
            "[IAds] \"AdsShowLogic.Ads\" could not be stored: disk full",
            "[IAds] \"GoogleAds.PersonilizedAds\" could not be stored: disk full",
            "[IAds] main-thread work failed: boom",
            "[IAnalytics] InterstitialAdOnOnAdLoaded",
        };
        // Each line is expected with the switch on and forbidden with it off, so one table serves
        // both passes.
        for (const char* line : lines) EXPECT_EQ(log.Contains(line), on) << line;
        if (!on) {
            // Counting the bare prefixes also catches lines that the table does not name.
            EXPECT_EQ(log.Count("[IAds]"), 0u);
            EXPECT_EQ(log.Count("[IAnalytics]"), 0u);
        }
    }
}
