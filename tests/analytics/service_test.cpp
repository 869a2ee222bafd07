// The analytics service: launches, common parameters, the counter, refused events,
// events kept until ready, and the settings record.
#include "AnalyticsHarness.h"

#include "analytics/HalvaneAnalyticsException.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace analytics_test;
using contracts::EnumValue;
using contracts::Null;
using contracts::ParamMap;

namespace {

// Each test gets a new directory, while App runs within one test share it. The start time is 19:00
// on the same day in local time.
struct ServiceTest : ::testing::Test {
    TempDir dir;
    Clock::WallPoint t0 = Utc(2026, 12, 23, 10, 0);
};

// Capitals are refused. The cast is needed because isdigit is undefined for negative values, which
// a plain char can hold.
bool IsClientId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'f')) return false;
    return true;
}

}  // namespace

// Two runs on one directory, ten minutes apart. The first reports first open and session start;
// the second reports just the session start, with counters that go on from the stored values.
TEST_F(ServiceTest, FirstLaunchThenASecondLaunchTenMinutesLaterReportTheirSessions) {
    std::string clientId;
    {
        App app(dir, t0);
        // Checked before StartAnalytics, so the 1 can only come from building the services.
        EXPECT_EQ(app.prefs().GetInt("Updated.Session"), 1) << "the session check runs when analytics is bound";
        app.StartAnalytics();
        // The subscriber's two events come before the lifecycle events, and the order is the same
        // in each back-end.
        const std::vector<std::string> expected = {"v1_2_3", "AB_remote_config", "ev_first_open", "ev_session_start"};
        for (const char* log : AllLogs()) EXPECT_EQ(EventNames(dir, log), expected) << log;

        Json firstOpen = LastEvent(dir, sdk::FirebaseSdk::LogFile, "ev_first_open")["params"];
        // The dumped text 1 proves a JSON integer; a string would dump with quotes and a double as
        // 1.0.
        EXPECT_EQ(firstOpen["count"].dump(), "1");
        EXPECT_EQ(firstOpen["session_number"].dump(), "1");
        EXPECT_EQ(firstOpen["screen_name"], "splash");
        clientId = firstOpen["client_id"];
        EXPECT_TRUE(IsClientId(clientId)) << clientId;
        EXPECT_EQ(app.prefs().GetString("Analytics.ClientId"), clientId);
        EXPECT_FALSE(app.analytics->GetIsFirstLaunch());
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(app.prefs().GetInt("Analytics.IsFirstLaunch", -1), 0);
        EXPECT_EQ(Lines(dir, sdk::FlurryAgent::LogFile, "user_property").back()["value"], "test");
        app.Quit();
    }
    // Taken from Lines, because EventNames counts its start index in the same unfiltered event
    // lines.
    size_t mark = Lines(dir, sdk::FirebaseSdk::LogFile).size();
    {
        App app(dir, t0 + 10min);
        app.StartAnalytics();
        EXPECT_EQ(EventNames(dir, sdk::FirebaseSdk::LogFile, mark),
                  (std::vector<std::string>{"v1_2_3", "AB_remote_config", "ev_session_start"}));
        Json start = LastEvent(dir, sdk::FirebaseSdk::LogFile, "ev_session_start")["params"];
        // The counter of an event name is kept in the prefs, so the second ev_session_start
        // reports 2, though it is the first of this run.
        EXPECT_EQ(start["count"].dump(), "2");
        EXPECT_EQ(start["session_number"].dump(), "2");
        EXPECT_EQ(start["client_id"], clientId) << "the client id is made once per installation";
    }
}

// The common parameters are client_id, count, session_number and screen_name, in that order. They
// follow the caller's own, so level stands first in the second event.
TEST_F(ServiceTest, AnEmptySendCarriesTheFourCommonParametersInOrderAfterTheCallersOwn) {
    App app(dir, t0);
    app.StartAnalytics();
    std::string seenInCallback;
    app.screen->SubscribeOnCurrentScreenSet([&](const std::string&) { seenInCallback = app.screen->GetCurrentScreen(); });
    app.screen->SetCurrentScreen("startscreen");
    EXPECT_EQ(seenInCallback, "startscreen") << "the new name is readable when the event is raised";

    // Opened after the start-up events, so the line checked below comes from these sends.
    engine::LogCapture log;
    app.analytics->Send("empty");
    app.analytics->Send("mine", ParamMap{{"level", 7}});
    std::string id = app.prefs().GetString("Analytics.ClientId");
    EXPECT_EQ(LastEvent(dir, sdk::FirebaseSdk::LogFile, "empty")["params"].dump(),
              R"({"client_id":")" + id + R"(","count":1,"session_number":1,"screen_name":"startscreen"})");
    // Flurry gets the common parameters as text as well, so the count of 1 is "1" here and a plain
    // number in Firebase.
    EXPECT_EQ(LastEvent(dir, sdk::FlurryAgent::LogFile, "mine")["params"].dump(),
              R"({"level":"7","client_id":")" + id + R"(","count":"1","session_number":"1","screen_name":"startscreen"})");
    // Each parameter is followed by a comma and a space, the last one too, which is why the list
    // ends in ", ]".
    EXPECT_TRUE(log.Contains("[IAnalytics] Send Event: empty Parameters: [client_id : " + id +
                             ", count : 1, session_number : 1, screen_name : startscreen, ]"));
}

// The counter goes up before the parameters are checked, so a refused event still uses a number.
// Code that relies on count must expect gaps in what the back-ends receive.
TEST_F(ServiceTest, EveryEventIsCountedUnderItsNameEvenWhenRefusedOrBare) {
    App app(dir, t0);
    app.StartAnalytics();
    engine::LogCapture log;

    // The true asks for no common parameters. The count is then not sent, yet it is still kept in
    // the prefs under the event name, and reaches 2 here.
    app.analytics->Send("bare", true);
    app.analytics->Send("bare", true);
    EXPECT_EQ(LastEvent(dir, sdk::FirebaseSdk::LogFile, "bare")["params"].dump(), "{}");
    EXPECT_EQ(app.prefs().GetInt("bare"), 2);

    struct Refused {
        const char* name;
        ParamMap params;
    };
    // One is refused for a null value, the other because count would clash with the common
    // parameter of that name.
    const Refused cases[] = {
        {"with_null", ParamMap{{"a", Null{}}}},
        {"with_common_key", ParamMap{{"count", 5}}},
    };
    for (auto& c : cases) {
        EXPECT_THROW(app.analytics->Send(c.name, c.params), std::invalid_argument) << c.name;
        EXPECT_EQ(app.prefs().GetInt(c.name), 1) << c.name << " is counted before it is refused";
        // A refusal is complete: the check comes before the first back-end is called, so none of
        // them holds the event.
        for (const char* file : AllLogs()) EXPECT_TRUE(LastEvent(dir, file, c.name).is_null()) << c.name << " " << file;
        EXPECT_FALSE(log.Contains(std::string("Send Event: ") + c.name)) << c.name;
    }
    // The same common key is fine when the caller asks for none to be added.
    app.analytics->Send("with_common_key", ParamMap{{"count", 5}}, true);
    EXPECT_EQ(LastEvent(dir, sdk::FirebaseSdk::LogFile, "with_common_key")["params"].dump(), R"({"count":5})");
}

// The message lists the null parameters by name, and a hint about the screen manager is added when
// screen_name is one of them.
TEST_F(ServiceTest, NullValuesAreRefusedWithAMessageNamingThemAndTheScreenHint) {
    engine::LogCapture log;
    App app(dir, t0, false, /*setScreen=*/false);
    // Initialize is called directly, because the subscriber of StartAnalytics sends events with
    // common parameters, and these would be refused with no screen set.
    app.analytics->Initialize();
    // Nobody set a screen: the lifecycle events are refused, yet the first launch is
    // reported once all the same.
    EXPECT_TRUE(log.Contains("[IAnalytics] ev_first_open was not sent"));
    EXPECT_FALSE(app.analytics->GetIsFirstLaunch());

    struct Case {
        ParamMap params;
        bool withoutBaseParameters;
        std::string message;
    };
    // In the first case a and the unset screen_name are listed, while b has a value and is not. In
    // the second the common parameters are left out, so screen_name is never looked at and the
    // hint does not appear.
    const Case cases[] = {
        {ParamMap{{"a", Null{}}, {"b", 1}}, false,
         "Analytics can't send null parameters - you must specify next parameters of ev_x\n\na\nscreen_name\n\n"
         "Maybe, you should specify screen_name value in your ScreenManager script\n"},
        {ParamMap{{"a", Null{}}, {"b", Null{}}}, true,
         "Analytics can't send null parameters - you must specify next parameters of ev_x\n\na\nb\n"},
    };
    for (auto& c : cases) {
        try {
            app.analytics->Send("ev_x", c.params, c.withoutBaseParameters);
            ADD_FAILURE() << "expected a refusal";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
    EXPECT_TRUE(LastEvent(dir, sdk::FirebaseSdk::LogFile, "ev_x").is_null());
}

// Both an event and a user property are held back until the service is ready, and nothing is
// recorded as an event before that.
TEST_F(ServiceTest, EventsSentBeforeTheServiceIsReadyAreDeliveredFirstWhenItIs) {
    App app(dir, t0);
    app.analytics->Send("early_bird", ParamMap{{"x", 1}});
    app.analytics->SetUserProperty("early_property", "yes");
    for (const char* file : AllLogs()) EXPECT_TRUE(EventNames(dir, file).empty()) << file;

    app.StartAnalytics();
    // The held event comes before those of the ready subscriber, although the subscriber runs
    // during the same Initialize.
    const std::vector<std::string> expected = {"early_bird", "v1_2_3", "AB_remote_config", "ev_first_open",
                                               "ev_session_start"};
    for (const char* file : AllLogs()) EXPECT_EQ(EventNames(dir, file), expected) << file;
    Json early = LastEvent(dir, sdk::FirebaseSdk::LogFile, "early_bird")["params"];
    // The held event has the full common parameters, with the first count of its name.
    EXPECT_EQ(early["count"].dump(), "1");
    EXPECT_EQ(early["screen_name"], "splash");
    // Index 0 is the property Flurry sets during its own start-up; the held one follows it, ahead
    // of the group property set by the subscriber.
    EXPECT_EQ(Lines(dir, sdk::FlurryAgent::LogFile, "user_property")[1]["name"], "early_property");
}

// A record that is absent or not an object stops construction with an exception, while a bad or
// absent field inside an object is replaced by its default and the rest of the record is kept.
TEST_F(ServiceTest, TheSettingsRecordMustExistAndItsBadFieldsFallBackToDefaults) {
    TempDir emptyResources;
    // An empty record means none is stored, and a null warning in a case that does not throw means
    // the library must log nothing.
    struct Case {
        const char* name;
        std::optional<nlohmann::json> record;
        bool throws;
        const char* warning;
    };
    // The mistyped key and the absent key are reported because the switch in the same record is
    // on; without the switch field the library stays quiet.
    const Case cases[] = {
        {"missing", std::nullopt, true, nullptr},
        {"not an object", nlohmann::json::array({1, 2}), true, nullptr},
        {"mistyped key", nlohmann::json{{"FlurryKey", 5}, {"AppmetricaKey", "a"}, {"MyTrackerKey", "m"},
                                        {"IsLoggerEnabled", true}},
         false, "field \"FlurryKey\" ignored"},
        // No switch means the library's lines are off: the gap is filled without a word.
        {"missing switch", nlohmann::json{{"FlurryKey", "f"}, {"AppmetricaKey", "a"}, {"MyTrackerKey", "m"}}, false,
         nullptr},
        {"missing key, switch on", nlohmann::json{{"AppmetricaKey", "a"}, {"MyTrackerKey", "m"}, {"IsLoggerEnabled", true}},
         false, "has no FlurryKey"},
    };
    for (auto& c : cases) {
        engine::EngineOptions o;
        o.resourceDirs = {emptyResources.path()};
        o.dataDir = dir;
        engine::Engine e(std::move(o));
        // The record is stored before Analytics is built, since its constructor is where the
        // settings are read.
        if (c.record) e.resources().Put(analytics::AnalyticsSettings::ResourceName, *c.record);
        auto screen = std::make_shared<analytics::ScreenManager>();
        auto session = std::make_shared<analytics::SessionManager>(e);
        // Starts after the session manager is built, so the counts below cover the Analytics
        // constructor alone.
        engine::LogCapture log;
        if (c.throws) {
            try {
                analytics::Analytics a(e, screen, session);
                ADD_FAILURE() << c.name << ": expected HalvaneAnalyticsException";
            } catch (const analytics::HalvaneAnalyticsException& ex) {
                // An array gives the same text as no record at all.
                EXPECT_STREQ(ex.what(),
                             "File not found - Halvane Analytics Settings.asset\n"
                             "Please, setup through Halvane/Create Analytics Settings menu\n")
                    << c.name;
            }
        } else {
            analytics::Analytics a(e, screen, session);
            if (c.warning)
                EXPECT_TRUE(log.Contains(c.warning)) << c.name;
            else
                EXPECT_EQ(log.Count("[IAnalytics]"), 0u) << c.name;
            // The valid key next to the bad or absent field must keep its own value and not fall
            // back with it.
            EXPECT_EQ(a.Settings().AppmetricaKey, "a") << c.name;
        }
    }
}
