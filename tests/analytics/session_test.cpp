// Sessions, leaving times, the retention window, stored date-times and the upgrade counter.
#include "AnalyticsHarness.h"

#include "analytics/SessionManagerHandler.h"
#include "analytics/StoredDateTime.h"
#include "analytics/UpgradeManager.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace analytics_test;

namespace {

// Holds the leaving time as local text, so 10:00 UTC is stored as 19:00:00. The retention target
// under the next key is UTC text, so the two can't be compared as strings.
constexpr const char* kTimer = "Updated.Session_Timer";
constexpr const char* kTarget = "Retention.TargetDateTime";

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

struct SessionTest : ::testing::Test {
    TempDir dir;
    Clock::WallPoint t0 = Utc(2026, 12, 23, 10, 0);  // 19:00 local

};

// One start of the app at `at`, quitting at its end; returns the events it sent.
std::vector<std::string> StartOnce(const fs::path& dir, Clock::WallPoint at) {
    // The event log in `dir` outlives each run of the app. Taking its length before the app is
    // built means the result holds this start's events, and none from earlier starts.
    size_t mark = Lines(dir, sdk::FirebaseSdk::LogFile).size();
    App app(dir, at);
    app.StartAnalytics();
    app.Quit();
    // Read after quitting, so events sent on the way out are included.
    return EventNames(dir, sdk::FirebaseSdk::LogFile, mark);
}

// Opens the store of `dir` afresh, for use once the app that wrote it has gone. The fallback text
// tells a missing key from one stored with an empty value.
std::string Stored(const fs::path& dir, const char* key) {
    engine::SqlitePrefs prefs(dir);
    return prefs.GetString(key, "<absent>");
}

}  // namespace

// Each row makes a first start at 19:00 local that quits at once, then a second start `away`
// later. The limit is strict: exactly 5:00 goes on with the old session, 5:01 opens a new one. A
// clock set back gives a negative time away, which also goes on with the old session.
TEST_F(SessionTest, ANewSessionStartsOnlyMoreThanFiveMinutesAfterLeaving) {
    struct Case {
        const char* name;
        Clock::WallPoint::duration away;
        bool newSession;
        const char* timerAfter;  // a session that goes on refreshes the leaving time at once
    };
    // The last column follows from the verdict. At 4:59 the session goes on and the time moves
    // from 19:00:00 to 19:04:59, while at 5:01 a new session opens and 19:00:00 stays until the
    // app is next left.
    const Case cases[] = {
        {"back after 4:59", 4min + 59s, false, "12/23/2026 19:04:59"},
        {"back after exactly 5:00", 5min, false, "12/23/2026 19:05:00"},
        {"back after 5:01", 5min + 1s, true, "12/23/2026 19:00:00"},
        {"back after 10:00", 10min, true, "12/23/2026 19:00:00"},
        {"clock set back an hour", -1h, false, "12/23/2026 18:00:00"},
    };
    for (auto& c : cases) {
        // Hides the fixture's directory, so every row begins with an empty store and its session
        // count starts from nothing.
        TempDir dir;
        ASSERT_TRUE(Has(StartOnce(dir, t0), "ev_session_start")) << "the first start ever opens a session";
        ASSERT_EQ(Stored(dir, kTimer), "12/23/2026 19:00:00") << "quitting stores the local leaving time";

        // The first start has already logged an ev_session_start. Without a new mark that event
        // would satisfy the check for the second start.
        size_t mark = Lines(dir, sdk::FirebaseSdk::LogFile).size();
        App app(dir, t0 + c.away);
        app.StartAnalytics();
        EXPECT_EQ(app.analytics->ShouldSendSessionStart(), c.newSession) << c.name;
        EXPECT_EQ(Has(EventNames(dir, sdk::FirebaseSdk::LogFile, mark), "ev_session_start"), c.newSession) << c.name;
        // The first start counted session 1, so a new session makes 2 and a continued one leaves
        // 1.
        EXPECT_EQ(app.prefs().GetInt("Updated.Session"), c.newSession ? 2 : 1) << c.name;
        EXPECT_EQ(app.prefs().GetString(kTimer), c.timerAfter) << c.name;
    }
}

TEST_F(SessionTest, PauseAndQuitStoreTheLeavingTimeAndTheVerdictHoldsForTheProcess) {
    App app(dir, t0);
    app.StartAnalytics();
    app.engine.RegisterScene("Game", [](engine::Engine&) {});

    // The shift is in seconds: half an hour takes 19:00 to 19:30, the time the pause must store.
    app.engine.clock().ShiftWall(30 * 60);
    app.engine.SetPause(true);
    EXPECT_EQ(app.prefs().GetString(kTimer), "12/23/2026 19:30:00");
    app.engine.clock().ShiftWall(60 * 60);
    app.engine.SetPause(false);
    EXPECT_EQ(app.prefs().GetString(kTimer), "12/23/2026 19:30:00") << "resuming stores nothing";

    // An hour away without restarting opens no session; the handler outlives scene loads
    // and a second session manager shares its verdict instead of checking again.
    app.engine.LoadSceneNow("Game");
    ASSERT_NE(analytics::SessionManagerHandler::Instance(), nullptr);
    analytics::SessionManager again(app.engine);
    // True because the start at the top opened a session. The hour away is far over five minutes,
    // yet the count below stays at 1.
    EXPECT_TRUE(again.ShouldSendSessionStart());
    EXPECT_TRUE(app.analytics->ShouldSendSessionStart());
    EXPECT_EQ(app.prefs().GetInt("Updated.Session"), 1);

    // The shifts add up to 30 + 60 + 10 minutes, so quitting at 19:00 + 1:40 stores 20:40:00.
    app.engine.clock().ShiftWall(10 * 60);
    app.Quit();
    EXPECT_EQ(app.prefs().GetString(kTimer), "12/23/2026 20:40:00");
}

// The target is the first open plus 24 hours, and both ends of the window count: 24 December 10:00
// and 25 December 10:00 send the event, 25 December 10:01 does not. Sending resets the target to
// 01/01/0001, which keeps later starts inside the window quiet. A start that comes too late leaves
// the target as it was.
TEST_F(SessionTest, RetentionIsSentOnceOnAStartFrom24To48HoursAfterTheFirstOpen) {
    struct Scenario {
        const char* name;
        std::vector<std::pair<Clock::WallPoint, bool>> starts;  // when, and whether ev_retention goes out
        const char* targetAfter;
    };
    const Scenario scenarios[] = {
        {"starts through day 2",
         {{Utc(2026, 12, 24, 9, 59), false},
          {Utc(2026, 12, 24, 10, 0), true},
          {Utc(2026, 12, 24, 18, 0), false},
          {Utc(2026, 12, 25, 10, 0), false}},
         "01/01/0001 00:00:00"},
        {"first start back at the last moment", {{Utc(2026, 12, 25, 10, 0), true}}, "01/01/0001 00:00:00"},
        {"first start back on day 3 at 10:01",
         {{Utc(2026, 12, 25, 10, 1), false}, {Utc(2026, 12, 26, 10, 0), false}},
         "12/24/2026 10:00:00"},
    };
    for (auto& s : scenarios) {
        TempDir dir;
        {
            App app(dir, t0);
            app.StartAnalytics();
            EXPECT_EQ(app.prefs().GetString(kTarget), "12/24/2026 10:00:00") << "armed in UTC at the first open";
            // Arming again here would move the target three hours on, to 13:00.
            app.engine.clock().ShiftWall(3 * 3600);
            app.analytics->Send("ev_first_open");
            EXPECT_EQ(app.prefs().GetString(kTarget), "12/24/2026 10:00:00") << "an armed timer keeps its moment";
            app.Quit();
        }
        // The starts share one directory and run in order, so each sees the target the one before
        // it left.
        for (auto& [at, sent] : s.starts)
            EXPECT_EQ(Has(StartOnce(dir, at), "ev_retention"), sent) << s.name << " at " << analytics::StoredDateTime::FormatUtc(at);
        EXPECT_EQ(Stored(dir, kTarget), s.targetAfter) << s.name;
    }
}

TEST_F(SessionTest, AStoredDateTimeThatDoesNotParseCountsAsAbsent) {
    struct Case {
        const char* key;
        const char* text;
    };
    // The rows cover another layout, a month and day out of range, a year far in the past and a
    // plain word.
    const Case cases[] = {
        {kTimer, "2026-12-23T19:00:00"},
        {kTimer, "13/45/2026 19:00:00"},
        {kTimer, "12/23/0005 19:00:00"},
        {kTarget, "tomorrow"},
    };
    for (auto& c : cases) {
        TempDir dir;
        {
            // The inner scope closes this store before the app opens the same directory.
            engine::SqlitePrefs prefs(dir.path());
            // With three sessions already counted, the 4 expected below proves that this start
            // opened one more.
            prefs.SetInt("Updated.Session", 3);
            prefs.SetInt("Analytics.IsFirstLaunch", 0);
            prefs.SetString(c.key, c.text);
        }
        // Made before the app, so messages logged while it is being built are caught too.
        engine::LogCapture log;
        // Even a moment ago: the text is not a time, so this start opens a session.
        App app(dir, t0);
        app.StartAnalytics();
        EXPECT_TRUE(log.Contains(std::string("stored ") + c.key + " \"" + c.text + "\" is not a date-time")) << c.text;
        auto names = EventNames(dir, sdk::FirebaseSdk::LogFile);
        EXPECT_TRUE(Has(names, "ev_session_start")) << c.text;
        EXPECT_FALSE(Has(names, "ev_retention")) << c.text;
        EXPECT_EQ(app.prefs().GetInt("Updated.Session"), 4) << c.text;
        // The app has not been paused or quit yet, so no leaving time has been written over the
        // text.
        EXPECT_EQ(app.prefs().GetString(c.key), c.text) << "the stored text is left alone until it is replaced";
    }
}

TEST(UpgradeManagerTest, CountsFromZeroAndLogsEachNewCount) {
    engine::MemoryPrefs prefs;
    analytics::UpgradeManager upgrades(prefs);
    engine::LogCapture log;
    EXPECT_EQ(upgrades.GetUpgradesCount(), 0);
    upgrades.IncrementUpgradeCount();
    upgrades.IncrementUpgradeCount();
    EXPECT_EQ(upgrades.GetUpgradesCount(), 2);
    // The count is read from the store as well, to show that each increment is written through and
    // not just kept in the manager.
    EXPECT_EQ(prefs.GetInt("UpgradeCount"), 2);
    EXPECT_TRUE(log.Contains("[IUpgradeManager] IncrementUpgradeCount To 1"));
    EXPECT_TRUE(log.Contains("[IUpgradeManager] IncrementUpgradeCount To 2"));
}
