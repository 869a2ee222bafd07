// The four back-ends: value forms, Flurry's pending list and start-up calls, the
// myTracker editor stub, and the stand-ins' records surviving a kill.
#include "AnalyticsHarness.h"

#include "analytics/AnalyticsLogger.h"
#include "analytics/modules/FlurryAnalytics.h"
#include "analytics/modules/MyTrackerAnalytics.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

using namespace analytics_test;
using contracts::EnumValue;
using contracts::ParamMap;

namespace {

// No prefs, time or version are given here, so those options keep the engine's own defaults.
engine::EngineOptions Options(const fs::path& dir, bool editor = false) {
    engine::EngineOptions o;
    o.dataDir = dir;
    o.editor = editor;
    return o;
}

}  // namespace

// One event with seven value types goes through the service, and the recorded parameters are
// compared per back-end. The closing true leaves out the common parameters, so the records hold
// the caller's values alone. The numbers are picked to be exact: 1 << 40 is 1099511627776, beyond
// 32 bits, and 0.25 and 1.5 have no rounding digits in binary.
TEST(BackEndsTest, EachBackEndReceivesTheValuesInItsOwnForm) {
    TempDir dir;
    App app(dir, Utc(2026, 12, 23, 10, 0));
    app.StartAnalytics();
    app.analytics->Send("forms",
                        ParamMap{{"group", EnumValue{"PlacementType", "test", 2}},
                                 {"count", int32_t{3}},
                                 {"big", int64_t{1} << 40},
                                 {"flag", true},
                                 {"ratio", 0.25f},
                                 {"price", 1.5},
                                 {"text", std::string("portal")}},
                        true);
    struct Expected {
        const char* log;
        const char* params;
    };
    // Firebase keeps numbers but turns the flag and the enum into text; Flurry and myTracker get
    // text for each value; AppMetrica keeps the flag as a boolean and the enum as type, name and
    // number.
    const Expected expected[] = {
        {sdk::FirebaseSdk::LogFile,
         R"({"group":"test","count":3,"big":1099511627776,"flag":"True","ratio":0.25,"price":1.5,"text":"portal"})"},
        {sdk::FlurryAgent::LogFile,
         R"({"group":"test","count":"3","big":"1099511627776","flag":"True","ratio":"0.25","price":"1.5","text":"portal"})"},
        {sdk::AppMetrica::LogFile,
         R"({"group":{"enum":"PlacementType","name":"test","value":2},"count":3,"big":1099511627776,"flag":true,)"
         R"("ratio":0.25,"price":1.5,"text":"portal"})"},
        {sdk::MyTracker::LogFile,
         R"({"group":"test","count":"3","big":"1099511627776","flag":"True","ratio":"0.25","price":"1.5","text":"portal"})"},
    };
    // Json here keeps insertion order, so comparing the dumped text checks the order of the
    // parameters as well as their values.
    for (auto& e : expected) EXPECT_EQ(LastEvent(dir, e.log, "forms")["params"].dump(), e.params) << e.log;

    // Firebase takes whole numbers as 64-bit integers, never as doubles.
    Json count = LastEvent(dir, sdk::FirebaseSdk::LogFile, "forms")["params"]["count"];
    EXPECT_TRUE(count.is_number_integer());
    // The back-ends were started with the keys of the settings record.
    auto* settings = &dynamic_cast<analytics::Analytics&>(*app.analytics).Settings();
    // at(0) throws when the start record is absent, which the test framework reports as a failure,
    // where plain indexing of an empty vector would be undefined.
    EXPECT_EQ(Lines(dir, sdk::FlurryAgent::LogFile, "start").at(0)["apiKey"], settings->FlurryKey);
    EXPECT_EQ(Lines(dir, sdk::AppMetrica::LogFile, "activate").at(0)["apiKey"], settings->AppmetricaKey);
    EXPECT_EQ(Lines(dir, sdk::MyTracker::LogFile, "init").at(0)["sdkKey"], settings->MyTrackerKey);
}

// Drives the Flurry back-end directly, without the service, so no common parameters are added. The
// pending count is read from the class and not from an object, so the list has to be empty again
// at the end or it would show in another test of the same process.
TEST(BackEndsTest, FlurryEventsSentBeforeTheAgentStartsAreDeliveredWhenItStarts) {
    TempDir dir;
    engine::Engine e(Options(dir));
    analytics::AnalyticsLogger logger;
    analytics::AnalyticsSettings settings;
    // The [IAnalytics] lines checked at the end follow this switch.
    settings.IsLoggerEnabled = true;
    logger.SetSettings(settings);
    analytics::FlurryAnalytics flurry(e, "FLURRY-KEY", logger);

    flurry.Send("early", ParamMap{{"level", 3}, {"won", true}});
    // The empty kind asks for records of any kind, so a start or user record would fail this too.
    EXPECT_TRUE(Lines(dir, sdk::FlurryAgent::LogFile, "").empty()) << "nothing reaches an agent that is not started";
    EXPECT_EQ(analytics::FlurryAnalytics::PendingCount(), 1u);

    engine::LogCapture log;
    std::vector<std::string> kindsAtReady;
    // The log is read inside the callback, so the list shows what was on file at the moment
    // subscribers are told, not what was added after Initialize returned.
    flurry.SubscribeOnInitialize([&] {
        for (auto& line : Lines(dir, sdk::FlurryAgent::LogFile, "")) kindsAtReady.push_back(line["kind"]);
    });
    flurry.Initialize();
    // The start record comes first, and both plain events are on file before the subscriber runs.
    EXPECT_EQ(kindsAtReady, (std::vector<std::string>{"start", "user", "user", "user", "user_property", "event",
                                                      "timed_event", "end_timed_event", "event"}));
    Json early = LastEvent(dir, sdk::FlurryAgent::LogFile, "early");
    // The held event is converted like a direct one: 3 becomes "3" and true becomes "True".
    EXPECT_EQ(early["params"].dump(), R"({"level":"3","won":"True"})");
    EXPECT_EQ(analytics::FlurryAnalytics::PendingCount(), 0u);

    auto start = Lines(dir, sdk::FlurryAgent::LogFile, "start").at(0);
    EXPECT_EQ(start["options"].dump(),
              R"({"crashReporting":true,"logEnabled":true,"logLevel":"verbose","messaging":true})");
    EXPECT_EQ(Lines(dir, sdk::FlurryAgent::LogFile, "timed_event").at(0)["params"].dump(),
              R"({"Author":"Flurry","Status":"Registered"})");
    EXPECT_TRUE(log.Contains("[IAnalytics] AgentVersion: 1"));
    EXPECT_TRUE(log.Contains("[IAnalytics] ReleaseVersion: 1.0.0-standin"));
    EXPECT_TRUE(log.Contains("[IAnalytics] Flurry Initialized"));
}

// Ready must be raised in the editor as well, exactly once, so that code waiting for it goes on.
// Initialize and two sends together give two stub lines and no record on file.
TEST(BackEndsTest, InsideTheEditorMyTrackerTracksNothingAndLogsAStubLine) {
    TempDir dir;
    engine::Engine e(Options(dir, /*editor=*/true));
    analytics::MyTrackerAnalytics tracker(e, "TRACKER-KEY");
    int ready = 0;
    tracker.SubscribeOnInitialize([&] { ++ready; });
    engine::LogCapture log;
    tracker.Initialize();
    tracker.Send("with_params", ParamMap{{"a", 1}});
    tracker.Send("bare");
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(log.Count("MyTracker Stub"), 2u);
    EXPECT_FALSE(log.Contains("MyTracker Initialized"));
    EXPECT_TRUE(Lines(dir, sdk::MyTracker::LogFile, "").empty());
}

TEST(BackEndsTest, ARecordedEventSurvivesAKillAndATornLineSpoilsNoOther) {
    TempDir dir;
    // The fork comes before this process has created an engine, so parent and child share no open
    // database or log.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        engine::Engine e(Options(dir));
        sdk::FirebaseSdk firebase(e);
        firebase.LogEvent("before_kill", {{"n", int64_t{1}}});
        // SIGKILL cannot be caught, so anything still in a buffer of the process is lost. The
        // event is found afterwards only if LogEvent had handed it to the operating system before
        // returning.
        raise(SIGKILL);  // no destructor, no flush at exit
        // Reached only if the signal was not raised; _exit then ends the child at once, so it
        // never goes on to run the parent's checks.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child died from a signal; an ordinary exit could have flushed buffers and
    // would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(EventNames(dir, sdk::FirebaseSdk::LogFile), (std::vector<std::string>{"before_kill"}));

    // A process killed in the middle of a line leaves it unfinished.
    { std::ofstream(dir.path() / sdk::FirebaseSdk::LogFile, std::ios::app) << R"({"utc":"2026-12-23T10:00:00Z","ki)"; }
    // The fragment has no newline at its end, so a record simply appended would join it and become
    // unreadable too. The next event must still come back whole, while the fragment itself is
    // passed over.
    engine::Engine e(Options(dir));
    sdk::FirebaseSdk firebase(e);
    firebase.LogEvent("after_restart", {});
    EXPECT_EQ(EventNames(dir, sdk::FirebaseSdk::LogFile), (std::vector<std::string>{"before_kill", "after_restart"}));
}

// Control characters, quotes and non-Latin text must come back unchanged, while malformed UTF-8 is
// replaced byte by byte with U+FFFD, written EF BF BD. The cut two-byte sequence therefore gives
// two replacements and the three-byte surrogate gives three, not one for each sequence.
TEST(BackEndsTest, RecordedTextReadsBackExactlyAndBrokenUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string given;
        std::string readBack;
    };
    const Case cases[] = {
        {"plain text", "plain text"},
        {"quote \" backslash \\ slash /", "quote \" backslash \\ slash /"},
        {"line\nbreak\ttab\r\b\f\x01\x1f", "line\nbreak\ttab\r\b\f\x01\x1f"},
        {"Привет, 世界, 🌀", "Привет, 世界, 🌀"},
        {"bad \xff byte", "bad \xEF\xBF\xBD byte"},
        {"cut \xe2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate \xed\xa0\x80", "surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xc0\xaf", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    TempDir dir;
    engine::Engine e(Options(dir));
    sdk::FirebaseSdk firebase(e);
    // The same text serves as event name and as parameter, so both paths are covered. 3.0 has to
    // be written so that it reads back as a floating-point number, and -0.125 is exact in binary,
    // so it can be compared with ==.
    for (auto& c : cases) firebase.LogEvent(c.given, {{"text", c.given}, {"whole", 3.0}, {"part", -0.125}});
    auto lines = Lines(dir, sdk::FirebaseSdk::LogFile);
    // This has to stop the test on a mismatch, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(lines.size(), std::size(cases)) << "every line parses as JSON";
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["name"], cases[i].readBack);
        EXPECT_EQ(lines[i]["params"]["text"], cases[i].readBack);
        EXPECT_TRUE(lines[i]["params"]["whole"].is_number_float()) << "a double stays a double";
        EXPECT_EQ(lines[i]["params"]["part"].get<double>(), -0.125);
    }
}
