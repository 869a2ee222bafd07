/*
 * Sets up one run of the app for a test and reads back what the back-ends wrote. App builds an
 * engine on a data directory with a given start time, binds the screen, session and analytics
 * services in its container and keeps the resolved ones; StartAnalytics then subscribes and
 * initializes. The readers go back to the log files on each call, so they also see records of
 * earlier runs on the same directory. EventNames and LastEvent both build on Lines.
 */
#include "AnalyticsHarness.h"

#include "analytics/modules/FlurryAnalytics.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

namespace analytics_test {
namespace {
// Local time is nine hours ahead of UTC in every test of this binary; the console shows
// warnings and errors only (tests that check lines capture them).
[[maybe_unused]] const bool kSetUp = [] {
    // POSIX writes the offset with its sign reversed, so "JST-9" lies east of UTC: 10:00 UTC reads
    // as 19:00 local. As a namespace-scope initializer this takes effect before the tests run, and
    // tzset makes the C library pick up the changed variable.
    setenv("TZ", "JST-9", 1);
    tzset();
    // The message is a string_view and need not end in a zero byte, so its length is passed to the
    // format explicitly.
    engine::Log::SetSink([](engine::LogLevel level, std::string_view msg) {
        if (level != engine::LogLevel::Info) std::fprintf(stderr, "%.*s\n", static_cast<int>(msg.size()), msg.data());
    });
    return true;
}();

// The prefs database and the back-ends' logs share one directory, so a second App on that
// directory continues the stored state of the first.
engine::EngineOptions Options(const fs::path& dir, Clock::WallPoint now, bool editor) {
    engine::EngineOptions o;
    o.now = now;
    o.prefs = std::make_unique<engine::SqlitePrefs>(dir);
    o.dataDir = dir;
    o.editor = editor;
    o.appVersion = App::Version;
    return o;
}
}  // namespace

// The factories hold the engine by reference, so it must outlive their use.
void InstallAnalytics(engine::Container& c, engine::Engine& e) {
    auto screen = std::make_shared<analytics::ScreenManager>();
    // The name is set before anything resolves analytics; with no screen name the common parameter
    // screen_name is null and events that carry it are refused.
    screen->SetCurrentScreen("splash");
    c.BindInstance<contracts::ICurrentScreen>(screen);
    c.BindSingle<contracts::ISessionManager>(
        [&e](engine::Container&) { return std::make_shared<analytics::SessionManager>(e); });
    if (e.device().isEditor())
        c.BindSingle<contracts::IAnalytics>([](engine::Container&) { return std::make_shared<contracts::AnalyticsDummy>(); });
    else
        c.BindSingle<contracts::IAnalytics>([&e](engine::Container& c) {
            return std::make_shared<analytics::Analytics>(e, c.Resolve<contracts::ICurrentScreen>(),
                                                          c.Resolve<contracts::ISessionManager>());
        });
    // Both singles are made at once and not on first use. The second resolve is where a bad
    // settings record throws out of this function.
    c.Resolve<contracts::ISessionManager>();
    c.Resolve<contracts::IAnalytics>();
}

// engine is the first member declared, so it is built before the services that refer to it and
// destroyed after App has released its own pointers to them.
App::App(const fs::path& dataDir, Clock::WallPoint now, bool editor, bool setScreen)
    : engine(Options(dataDir, now, editor)) {
    if (setScreen) {
        InstallAnalytics(engine.container(), engine);
    } else {
        // A screen manager nobody ever set.
        engine.container().BindInstance<contracts::ICurrentScreen>(std::make_shared<analytics::ScreenManager>());
        // Nothing is resolved in this branch; the session manager comes into being when analytics
        // is resolved below and its factory asks for it.
        engine.container().BindSingle<contracts::ISessionManager>(
            [this](engine::Container&) { return std::make_shared<analytics::SessionManager>(engine); });
        engine.container().BindSingle<contracts::IAnalytics>([this](engine::Container& c) {
            return std::make_shared<analytics::Analytics>(engine, c.Resolve<contracts::ICurrentScreen>(),
                                                          c.Resolve<contracts::ISessionManager>());
        });
    }
    analytics = engine.container().Resolve<contracts::IAnalytics>();
    screen = engine.container().Resolve<contracts::ICurrentScreen>();
}

void App::StartAnalytics(contracts::PlacementType group) {
    // The subscription must come before Initialize, because the callback runs while Initialize
    // makes the service ready. The group is captured by value, since it is a parameter of this
    // function.
    analytics->SubscribeOnInitialize([this, group] {
        analytics->SetUserProperty("AB_remote_config", contracts::ToString(group));
        analytics->Send("v1_2_3");
        analytics->Send("AB_remote_config",
                        contracts::ParamMap{{"group", contracts::EnumValue{"PlacementType", contracts::ToString(group),
                                                                           static_cast<int64_t>(group)}}});
    });
    analytics->Initialize();
}

// A record without a kind counts as having an empty one, so it shows up when all kinds are asked
// for and is dropped by any other filter.
std::vector<Json> Lines(const fs::path& dataDir, const char* logFile, const std::string& kind) {
    std::vector<Json> out;
    for (auto& line : sdk::EventLog::Read(dataDir / logFile))
        if (kind.empty() || line.value("kind", "") == kind) out.push_back(line);
    return out;
}

// The index counts event lines before the demonstration events are dropped. With the lines demo,
// a, b, a start of 2 gives just b, so a mark should be taken from the size of Lines and not from
// the size of an earlier result here.
std::vector<std::string> EventNames(const fs::path& dataDir, const char* logFile, size_t from) {
    std::vector<std::string> names;
    auto lines = Lines(dataDir, logFile);
    for (size_t i = from; i < lines.size(); ++i) {
        auto name = lines[i].value("name", "");
        if (name != analytics::FlurryAnalytics::DemoEvent) names.push_back(name);
    }
    return names;
}

// Each match overwrites the one before, so the newest record wins when several runs share a log.
// Indexing the null result with "params" gives null again, so a lacking event shows up as a failed
// comparison.
Json LastEvent(const fs::path& dataDir, const char* logFile, const std::string& name) {
    Json found;
    for (auto& line : Lines(dataDir, logFile))
        if (line.value("name", "") == name) found = line;
    return found;
}

}  // namespace analytics_test
