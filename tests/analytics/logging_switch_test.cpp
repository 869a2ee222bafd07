// The analytics library's own lines follow its settings record's switch: with it off a
// start that meets a gap in the settings and unreadable stored times says nothing, yet
// counts the session and delivers its events just as with it on.
#include "AnalyticsHarness.h"

#include "analytics/HalvaneAnalyticsException.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace analytics_test;

// The same start runs twice, with the switch off and on, each time on a fresh directory. One list
// of lines serves both passes: each must be there exactly when the switch is on, while session and
// delivery checks do not depend on it.
TEST(AnalyticsLoggingSwitch, TheLibrarysLinesAppearOnlyWhenItsSettingsSwitchThemOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "switch on" : "switch off");
        TempDir dir;
        {
            // The unreadable times are stored, and the prefs closed again, before the engine
            // exists, so the services meet them on their first read.
            engine::SqlitePrefs prefs(dir.path());
            prefs.SetString("Updated.Session_Timer", "yesterday");
            prefs.SetString("Retention.TargetDateTime", "tomorrow");
        }
        // App is not used here, because it binds analytics in its constructor and the settings
        // record has to be in place before that.
        engine::EngineOptions o;
        o.now = Utc(2026, 12, 23, 10, 0);
        o.prefs = std::make_unique<engine::SqlitePrefs>(dir.path());
        o.dataDir = dir.path();
        o.appVersion = App::Version;
        engine::Engine e(std::move(o));
        // No MyTrackerKey: the default fills the gap.
        e.resources().Put(analytics::AnalyticsSettings::ResourceName,
                          {{"FlurryKey", "f"}, {"AppmetricaKey", "a"}, {"IsLoggerEnabled", on}});

        // The Analytics constructor already reads the settings, so the capture must be running
        // before the install.
        engine::LogCapture log;
        InstallAnalytics(e.container(), e);
        auto service = e.container().Resolve<contracts::IAnalytics>();
        // Sent before Initialize, so it gives the "Not ready yet" line and is delivered later.
        service->Send("early");  // kept until ready
        service->Initialize();
        service->Send("quest_done", contracts::ParamMap{{"quest", int32_t{3}}});

        const char* lines[] = {
            "[IAnalytics] settings record \"Halvane Analytics Settings\" has no MyTrackerKey",
            "[IAnalytics] stored Updated.Session_Timer \"yesterday\" is not a date-time",
            "[IAnalytics] stored Retention.TargetDateTime \"tomorrow\" is not a date-time",
            "[IAnalytics] Not ready yet: early",
            "[IAnalytics] Firebase Initialized",
            "[IAnalytics] Flurry Initialized",
            "[IAnalytics] AppMetrica Initialized",
            "[IAnalytics] MyTracker Initialized",
            "[IAnalytics] Send Event: quest_done",
        };
        for (const char* line : lines) EXPECT_EQ(log.Contains(line), on) << line;
        // This count also catches library lines that the list above does not name.
        if (!on) {
            EXPECT_EQ(log.Count("[IAnalytics]"), 0u);
        }

        // The same behaviour either way.
        EXPECT_TRUE(service->ShouldSendSessionStart());
        // The two names are searched for and not compared as a full list, since lifecycle events
        // are recorded between them.
        for (const char* file : AllLogs()) {
            auto names = EventNames(dir.path(), file);
            EXPECT_NE(std::find(names.begin(), names.end(), "early"), names.end()) << file;
            EXPECT_NE(std::find(names.begin(), names.end(), "quest_done"), names.end()) << file;
        }
    }
}

// The resource directory is empty, so no settings record can be found. The exception text has to
// reach the caller through what() even though no library line may be logged.
TEST(AnalyticsLoggingSwitch, TheNotSetUpErrorCarriesItsTextWithTheSwitchOff) {
    TempDir dir, emptyResources;
    engine::EngineOptions o;
    o.dataDir = dir.path();
    o.resourceDirs = {emptyResources.path()};
    engine::Engine e(std::move(o));
    engine::LogCapture log;
    try {
        // The install resolves analytics at once, so the constructor's exception comes out here
        // and not at a later resolve.
        InstallAnalytics(e.container(), e);
        FAIL() << "no exception";
    } catch (const analytics::HalvaneAnalyticsException& ex) {
        EXPECT_STREQ(ex.what(),
                     "File not found - Halvane Analytics Settings.asset\n"
                     "Please, setup through Halvane/Create Analytics Settings menu\n");
    }
    EXPECT_EQ(log.Count("[IAnalytics]"), 0u);
}
