// A stored client id that is not one is replaced, once, and the new one is kept.
#include "AnalyticsHarness.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace analytics_test;

// Each case makes three runs on one directory: the first stores the unusable value, the second
// must replace it, and the third must keep the replacement.
TEST(ClientIdTest, AStoredValueThatIsNotAnIdCountsAsAbsent) {
    const Clock::WallPoint t0 = Utc(2026, 12, 23, 10, 0);
    struct Case {
        const char* name;
        std::function<void(engine::IPrefs&)> store;
    };
    // An id is 32 lowercase hexadecimal digits. The values break that one way at a time: 31
    // digits, a final g, capitals, or 36 characters with hyphens; the last has the wrong type
    // under the right key.
    const Case cases[] = {
        {"empty", [](engine::IPrefs& p) { p.SetString("Analytics.ClientId", ""); }},
        {"upper case", [](engine::IPrefs& p) { p.SetString("Analytics.ClientId", "0123456789ABCDEF0123456789ABCDEF"); }},
        {"one short", [](engine::IPrefs& p) { p.SetString("Analytics.ClientId", "0123456789abcdef0123456789abcde"); }},
        {"not hex", [](engine::IPrefs& p) { p.SetString("Analytics.ClientId", "0123456789abcdef0123456789abcdeg"); }},
        {"hyphenated", [](engine::IPrefs& p) { p.SetString("Analytics.ClientId", "01234567-89ab-4def-8123-456789abcdef"); }},
        {"an integer", [](engine::IPrefs& p) { p.SetInt("Analytics.ClientId", 7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            // Analytics is not started in this run, and the block ends it before the next App
            // opens the same directory.
            App app(dir, t0);
            c.store(app.prefs());
        }
        std::string id;
        {
            // Capturing begins before App is built, so a line written during binding is counted
            // too.
            engine::LogCapture log;
            App app(dir, t0);
            app.StartAnalytics();
            app.analytics->Send("level_up");
            Json sent = LastEvent(dir, sdk::FirebaseSdk::LogFile, "level_up")["params"];
            id = sent["client_id"];
            // ClientId is read from the concrete class, so the cast must succeed before it is
            // used.
            auto* service = dynamic_cast<analytics::Analytics*>(app.analytics.get());
            ASSERT_NE(service, nullptr);
            EXPECT_EQ(service->ClientId(), id);
            EXPECT_EQ(id.size(), 32u);
            EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
            // The event, the service, the prefs and the single log line must all show the same id.
            EXPECT_EQ(app.prefs().GetString("Analytics.ClientId"), id);
            EXPECT_EQ(log.Count("[IAnalytics] new client id " + id), 1u);
        }
        // Kept: the next start uses it and makes no other.
        engine::LogCapture log;
        App app(dir, t0);
        app.StartAnalytics();
        app.analytics->Send("level_up");
        // Two level_up records are on file by now, and LastEvent gives the one from this run.
        EXPECT_EQ(LastEvent(dir, sdk::FirebaseSdk::LogFile, "level_up")["params"]["client_id"], id);
        EXPECT_FALSE(log.Contains("new client id"));
    }
}
