/*
 * Runs the remote config client against a local HTTP server and checks the path of a value from
 * fetch through activation to lookup. A fetch only stages values; activation makes them visible,
 * and lookups fall back to the defaults and then to a static value. Tasks settle while engine
 * frames are run, so the tests wait through a helper that pumps them. Other tests cover bad
 * answers, the cache kept in the data directory, throttling on the engine's wall clock and the
 * limits put on the settings.
 */
#include "sdk/remote/RemoteConfig.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace sdk::remote;
using testsupport::LoopbackServer;

namespace {

// One run of the program: an engine with the given settings record. Two worlds built in turn on
// the same data directory act as a restart, while an empty path gives the engine no directory of
// the test's choosing.
struct ConfigWorld {
    explicit ConfigWorld(nlohmann::json settings, std::filesystem::path dataDir = {}) : engine(Options(dataDir)) {
        engine.resources().Put(RemoteConfigSettings::RecordName, std::move(settings));
    }
    // Static because it runs in the constructor's initialiser list, before the engine member
    // exists.
    static engine::EngineOptions Options(const std::filesystem::path& dir) {
        engine::EngineOptions o;
        o.dataDir = dir;
        return o;
    }
    // Pumps frames until the task settles, and returns false after ten real seconds so that a lost
    // answer fails the test instead of hanging it. True means settled, not succeeded: callers
    // check IsFaulted themselves. The short sleep leaves time for the server to answer between
    // frames.
    template <class T>
    bool Await(const engine::Task<T>& t) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!t.IsDone()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    RemoteConfig& config() { return engine.Get<RemoteConfig>(); }
    engine::Engine engine;
};

std::optional<std::string> Pages(const std::string& path) {
    if (path == "/values") return LoopbackServer::Ok(R"({"a": "one", "n": 42, "flag": true, "list": [1]})");
    if (path == "/notjson") return LoopbackServer::Ok("<html>maintenance</html>");
    // Any other path ends here, which is how "/down" gets its 503.
    return LoopbackServer::Status("503 Service Unavailable", "");
}

}  // namespace

TEST(RemoteConfig, NoAddressFailsWithoutARequestAndValuesFallBackToDefaults) {
    engine::LogCapture log;
    ConfigWorld world(nlohmann::json{{"url", ""}});
    auto defaults = world.config().SetDefaultsAsync({{"a", "fallback"}, {"n", "7"}});
    auto fetch = world.config().FetchAsync(0);
    EXPECT_FALSE(fetch.IsDone());  // answered at a later drain, never inline
    ASSERT_TRUE(world.Await(fetch));
    EXPECT_TRUE(fetch.IsFaulted());
    EXPECT_EQ(world.config().Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(world.config().Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_TRUE(log.Contains("fetch failed: no remote config address is set"));
    EXPECT_EQ(world.config().GetValue("a").StringValue, "fallback");
    EXPECT_EQ(world.config().GetValue("a").Source, ValueSource::DefaultValue);
    // The default was given as the text "7"; LongValue converts it when asked.
    EXPECT_EQ(world.config().GetValue("n").LongValue(), 7);
    EXPECT_EQ(world.config().GetValue("unknown").Source, ValueSource::StaticValue);
}

TEST(RemoteConfig, FetchedValuesShowOnlyAfterActivation) {
    LoopbackServer server(&Pages);
    ConfigWorld world(nlohmann::json{{"url", server.Url("/values")}});
    auto fetch = world.config().FetchAsync(0);
    ASSERT_TRUE(world.Await(fetch));
    ASSERT_FALSE(fetch.IsFaulted());
    EXPECT_EQ(world.config().Info().lastFetchStatus, LastFetchStatus::Success);
    // The fetch has succeeded, yet the lookup still finds nothing because the values are only
    // staged.
    EXPECT_EQ(world.config().GetValue("a").StringValue, "");
    auto activate = world.config().ActivateAsync();
    ASSERT_TRUE(world.Await(activate));
    EXPECT_TRUE(activate.Result());
    EXPECT_EQ(world.config().GetValue("a").StringValue, "one");
    EXPECT_EQ(world.config().GetValue("n").LongValue(), 42);
    EXPECT_EQ(world.config().GetValue("flag").StringValue, "true");
    EXPECT_EQ(world.config().GetValue("list").Source, ValueSource::StaticValue);  // not text: left out
    auto again = world.config().ActivateAsync();
    ASSERT_TRUE(world.Await(again));
    EXPECT_FALSE(again.Result());  // nothing new to activate
}

TEST(RemoteConfig, BadAnswersFailTheFetchAndKeepTheActiveValues) {
    LoopbackServer server(&Pages);
    // Declared outside the worlds so that the values activated in the first one are still on disk
    // for those that follow.
    testsupport::TempDir dir;
    {
        // This world must be gone before the next opens the same directory; the inner block sees
        // to that.
        ConfigWorld world(nlohmann::json{{"url", server.Url("/values")}}, dir);
        auto fetch = world.config().FetchAsync(0);
        ASSERT_TRUE(world.Await(fetch));
        auto activate = world.config().ActivateAsync();
        ASSERT_TRUE(world.Await(activate));
    }
    for (const char* path : {"/notjson", "/down"}) {
        SCOPED_TRACE(path);
        ConfigWorld world(nlohmann::json{{"url", server.Url(path)}}, dir);
        // Read before any fetch in this world, so the value can only come from the cache. In the
        // second pass it also shows that the failed fetch of the first pass left the cache alone.
        EXPECT_EQ(world.config().GetValue("a").StringValue, "one");  // kept from the last start
        auto fetch = world.config().FetchAsync(0);
        ASSERT_TRUE(world.Await(fetch));
        EXPECT_TRUE(fetch.IsFaulted());
        auto activate = world.config().ActivateAsync();
        ASSERT_TRUE(world.Await(activate));
        EXPECT_FALSE(activate.Result());
        EXPECT_EQ(world.config().GetValue("a").StringValue, "one");
    }
}

TEST(RemoteConfig, ThrottlingPendingAndCacheAge) {
    LoopbackServer server(&Pages);
    ConfigWorld world(nlohmann::json{{"url", server.Url("/values")}, {"throttleSeconds", 1}});
    auto first = world.config().FetchAsync(0);
    auto second = world.config().FetchAsync(0);  // while the first is out
    EXPECT_EQ(world.config().Info().lastFetchStatus, LastFetchStatus::Pending);
    // The overlapping call is refused, and the next lines show that its refusal doesn't disturb
    // the request already under way.
    ASSERT_TRUE(world.Await(second));
    EXPECT_TRUE(second.IsFaulted());
    ASSERT_TRUE(world.Await(first));
    EXPECT_FALSE(first.IsFaulted());
    // Taken as a baseline: the cached and the throttled fetch below must both leave this count
    // unchanged.
    const int requests = server.Accepted();

    auto cached = world.config().FetchAsync(3600);  // young enough: no request
    ASSERT_TRUE(world.Await(cached));
    EXPECT_FALSE(cached.IsFaulted());
    EXPECT_EQ(server.Accepted(), requests);

    // An age of 0 rules out the cached answer, so this call needs a request and meets the
    // one-second throttle instead.
    auto throttled = world.config().FetchAsync(0);
    ASSERT_TRUE(world.Await(throttled));
    EXPECT_TRUE(throttled.IsFaulted());
    EXPECT_EQ(world.config().Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_GT(world.config().Info().throttledEndTime, world.engine.clock().UtcNowPoint());
    EXPECT_EQ(server.Accepted(), requests);

    // Moves the wall clock 1.5 s on, past the 1 s throttle, without making the test sleep.
    world.engine.clock().ShiftWall(1.5);
    auto later = world.config().FetchAsync(0);
    ASSERT_TRUE(world.Await(later));
    EXPECT_FALSE(later.IsFaulted());
}

TEST(RemoteConfig, DependencyCheckAnswersWhatTheSettingsSay) {
    for (int status : {0, 3}) {
        ConfigWorld world(nlohmann::json{{"dependencyStatus", status}});
        auto check = world.config().CheckAndFixDependenciesAsync();
        ASSERT_TRUE(world.Await(check));
        EXPECT_EQ(static_cast<int>(check.Result()), status);
    }
}

TEST(RemoteConfig, ACorruptCacheFileStartsEmpty) {
    testsupport::TempDir dir;
    {
        // The temporary stream closes with this statement, so the broken file is complete before
        // the engine starts on the directory.
        std::ofstream(dir.path() / RemoteConfig::CacheFileName) << "{not json";
    }
    ConfigWorld world(nlohmann::json{{"url", ""}}, dir);
    EXPECT_EQ(world.config().GetValue("a").Source, ValueSource::StaticValue);
}

TEST(RemoteConfig, AThrottleBeyondADayKeepsTheDefaultSoItsEndStaysOnTheClock) {
    // A day is 24 * 3600 = 86400 s, so 86401 is the first whole second over the limit; 1e300 is
    // far too large for any integer type. Both give the default of 0, not the nearest allowed
    // value.
    for (double throttle : {86401.0, 1e300}) {
        engine::Resources resources;
        resources.Put(RemoteConfigSettings::RecordName, nlohmann::json{{"throttleSeconds", throttle}});
        EXPECT_EQ(RemoteConfig::ReadSettings(resources).throttleSeconds, 0) << throttle;
    }
    engine::Resources resources;
    // The limit itself is still accepted, which pins the comparison at the edge.
    resources.Put(RemoteConfigSettings::RecordName, nlohmann::json{{"throttleSeconds", 86400}});
    EXPECT_EQ(RemoteConfig::ReadSettings(resources).throttleSeconds, 86400);
}
