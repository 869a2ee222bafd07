/*
 * Takes Remote through whole starts: build it on a RemoteWorld, initialise it, run frames until
 * OnFetch, then read the placement group and the privacy text. A loopback server or a missing
 * address decides what the fetch brings. Preferences, resource records and log captures are set up
 * before the Remote, because its constructor already reads settings and writes log lines. Tests
 * about restarts share a data folder between several worlds.
 */
#include "remote/HalvaneRemoteException.h"
#include "remote/Remote.h"
#include "remote/RemoteLogger.h"
#include "remote/RemoteSwitcher.h"
#include "remote/RemoteWorld.h"
#include "support/TempDir.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using contracts::PlacementType;
using remote::Remote;
using remotetest::RemoteWorld;
using remotetest::Serving;
using remotetest::WorldOptions;
using testsupport::LoopbackServer;

namespace {

// Initialises and runs frames until OnFetch; false when it never came.
bool FetchNow(RemoteWorld& world, Remote& remote) {
    // Counts calls instead of setting a flag, so that a second OnFetch makes the helper return
    // false.
    int fetched = 0;
    auto id = remote.SubscribeOnFetch([&] { ++fetched; });
    auto init = remote.Initialize();
    const bool ok = world.FramesUntil([&] { return fetched > 0; });
    // Two more frames give the initialise task time to finish and a repeated OnFetch time to show.
    world.Frames(2);
    // The callback refers to a local counter, so it must not stay subscribed after the return.
    remote.UnsubscribeOnFetch(id);
    return ok && fetched == 1 && init.IsDone() && !init.IsFaulted();
}

}  // namespace

TEST(Remote, FirstStartWithoutNetworkAnswersTheDefaultsAfterOnFetch) {
    RemoteWorld world;  // no address: the fetch fails at once
    Remote remote(world.engine);
    EXPECT_EQ(remote.GetPlacementType(), PlacementType::default_);  // before the fetch, the defaults
    ASSERT_TRUE(FetchNow(world, remote));
    EXPECT_EQ(remote.GetPlacementType(), PlacementType::default_);
    EXPECT_EQ(remote.GetPrivacyText(), "base");
}

TEST(Remote, AServerThatFailsOrNeverAnswersStillEndsInOnFetch) {
    LoopbackServer server(Serving("{}"));
    for (const char* path : {"/broken", "/silent"}) {
        SCOPED_TRACE(path);
        RemoteWorld world({.url = server.Url(path)});
        // Not the 5-second wait of a real silent server: the test shortens the SDK's time-out.
        world.engine.resources().Put(sdk::remote::RemoteConfigSettings::RecordName,
                                     {{"url", server.Url(path)}, {"timeoutSeconds", 0.3}});
        // Built after the record was replaced, so the short time-out is in place before the fetch
        // begins.
        Remote remote(world.engine);
        ASSERT_TRUE(FetchNow(world, remote));
        EXPECT_EQ(remote.GetPlacementType(), PlacementType::default_);
        EXPECT_EQ(remote.GetPrivacyText(), "base");
    }
}

TEST(Remote, PlacementTextsConvertCaseInsensitivelyOrByNumber) {
    // Names match in any letter case and a number picks a group by value, so "2" is test. Unknown
    // names, an empty text, "6", "007" and "-1" all end as default_.
    struct Case {
        const char* value;
        PlacementType expected;
    } cases[] = {{"CONTROL", PlacementType::control}, {"2", PlacementType::test},
                 {"fancy", PlacementType::default_},  {"Test2_Win", PlacementType::test2_win},
                 {"", PlacementType::default_},       {"6", PlacementType::default_},
                 {"007", PlacementType::default_},    {"-1", PlacementType::default_}};
    LoopbackServer server([&](const std::string& path) -> std::optional<std::string> {
        // Each case has a path of its own, made from its value; the empty value uses "/empty". The
        // world below builds its address by the same rule, and the two must stay alike.
        for (auto& c : cases)
            if (path == std::string("/") + (c.value[0] ? c.value : "empty"))
                return LoopbackServer::Ok(nlohmann::json{{"AB_demo_v1_0_0", c.value}, {"privacy", "x"}}.dump());
        return LoopbackServer::Status("404 Not Found", "");
    });
    for (auto& c : cases) {
        SCOPED_TRACE(c.value);
        RemoteWorld world({.url = server.Url(std::string("/") + (c.value[0] ? c.value : "empty"))});
        Remote remote(world.engine);
        ASSERT_TRUE(FetchNow(world, remote));
        EXPECT_EQ(remote.GetPlacementType(), c.expected);
    }
}

TEST(Remote, ThePlacementKeyReplacesEveryDotOfTheVersion) {
    EXPECT_EQ(Remote::PlacementKey("demo", "1.10.2"), "AB_demo_v1_10_2");
    // The second key is what replacing only the first dots would give. It carries another group,
    // so looking up the wrong key would show as test2.
    LoopbackServer server(Serving(R"({"AB_demo_v1_10_2": "control", "AB_demo_v1_10.2": "test2"})"));
    RemoteWorld world({.url = server.Url("/values"), .version = "1.10.2"});
    // Must exist before the Remote, whose constructor writes the InitializeAbVariable line.
    engine::LogCapture log;
    Remote remote(world.engine);
    EXPECT_EQ(remote.placementVariable(), "AB_demo_v1_10_2");
    EXPECT_TRUE(log.Contains("[IRemote] InitializeAbVariable AB_demo_v1_10_2"));
    ASSERT_TRUE(FetchNow(world, remote));
    EXPECT_EQ(remote.GetPlacementType(), PlacementType::control);
    EXPECT_TRUE(log.Contains("[IRemote] Remote Fetched! control"));
}

TEST(Remote, ThePrivacyTextComesAsItWasSent) {
    // In the raw string the JSON holds an escaped backslash followed by n, so the decoded text has
    // those two characters and no line break.
    LoopbackServer server(Serving(R"({"privacy": "Line one\\nline two"})"));
    RemoteWorld world({.url = server.Url("/values")});
    Remote remote(world.engine);
    ASSERT_TRUE(FetchNow(world, remote));
    EXPECT_EQ(remote.GetPrivacyText(), "Line one\\nline two");  // unescaping is the window's job
}

TEST(Remote, TestModeOverridesTheGroupAndAnswersBothFeatureQuestions) {
    // Answers with the group named in the path: "/control" serves "control". One server can thus
    // play every group.
    LoopbackServer server([](const std::string& path) -> std::optional<std::string> {
        return LoopbackServer::Ok(nlohmann::json{{"AB_demo_v1_0_0", path.substr(1)}}.dump());
    });
    {
        RemoteWorld world({.url = server.Url("/control")});
        // A stored 0 means test mode, so the "control" sent by the server must lose, and both
        // feature questions answer yes.
        world.engine.prefs().SetInt(remote::RemoteSwitcher::TestCounterKey, 0);
        Remote remote(world.engine);
        ASSERT_TRUE(FetchNow(world, remote));
        EXPECT_EQ(remote.GetPlacementType(), PlacementType::test);
        EXPECT_TRUE(remote.ShouldEnableFeatureTest());
        EXPECT_TRUE(remote.ShouldEnableFeatureTest2());
    }
    struct Case {
        const char* group;
        bool first, second;
    } cases[] = {{"test_win", true, false}, {"test", true, false},   {"test2", false, true},
                 {"test2_win", false, true}, {"control", false, false}, {"default", false, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.group);
        RemoteWorld world({.url = server.Url(std::string("/") + c.group)});
        // Any counter other than 0 leaves test mode off, so here the server's group decides.
        world.engine.prefs().SetInt(remote::RemoteSwitcher::TestCounterKey, 3);
        Remote remote(world.engine);
        ASSERT_TRUE(FetchNow(world, remote));
        // test and test_win enable only the first feature, test2 and test2_win only the second,
        // control and default neither.
        EXPECT_EQ(remote.ShouldEnableFeatureTest(), c.first);
        EXPECT_EQ(remote.ShouldEnableFeatureTest2(), c.second);
    }
}

TEST(Remote, ActivatedValuesSurviveARestartWithoutNetwork) {
    testsupport::TempDir dir;
    LoopbackServer server(Serving(R"({"AB_demo_v1_0_0": "test2", "privacy": "Remote policy"})"));
    {
        // The block destroys this world before the next one opens the same data folder.
        RemoteWorld world({.url = server.Url("/values"), .dataDir = dir});
        Remote remote(world.engine);
        ASSERT_TRUE(FetchNow(world, remote));
        EXPECT_EQ(remote.GetPlacementType(), PlacementType::test2);
    }
    {
        // Every start asks the server again, however young the activated values are.
        RemoteWorld again({.url = server.Url("/values"), .dataDir = dir});
        Remote remote(again.engine);
        ASSERT_TRUE(FetchNow(again, remote));
        // One connection for each of the two starts: the stored values did not stand in for a new
        // request.
        EXPECT_EQ(server.Accepted(), 2);
    }
    RemoteWorld world({.dataDir = dir});  // next start: no address, so the fetch fails
    Remote remote(world.engine);
    // Asked before any fetch, so the answer can only come from the data folder; a first start
    // would say default_ here.
    EXPECT_EQ(remote.GetPlacementType(), PlacementType::test2);
    ASSERT_TRUE(FetchNow(world, remote));
    // The failed fetch must not put the defaults back over the stored values.
    EXPECT_EQ(remote.GetPlacementType(), PlacementType::test2);
    EXPECT_EQ(remote.GetPrivacyText(), "Remote policy");
}

TEST(Remote, MissingSettingsRecordRaisesTheLibrarysTwoLineError) {
    testsupport::TempDir empty;
    // Leaves out the settings record and points the resources at an empty folder, so no settings
    // can be found.
    RemoteWorld world({.settings = false, .emptyResources = empty});
    try {
        // The constructor itself has to throw; FAIL is reached only when it does not.
        Remote remote(world.engine);
        FAIL() << "expected HalvaneRemoteException";
    } catch (const remote::HalvaneRemoteException& e) {
        EXPECT_STREQ(e.what(),
                     "File not found - Halvane Remote Settings.asset\n"
                     "Please, setup through Halvane/Create Remote Settings menu\n");
    }
}

TEST(Remote, LogLinesFollowTheLoggingSwitch) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        // A new capture for each round, so the counts of one round don't carry into the next.
        engine::LogCapture log;
        RemoteWorld world({.logger = enabled});
        Remote remote(world.engine);
        ASSERT_TRUE(FetchNow(world, remote));
        EXPECT_EQ(log.Contains("[IRemote] Fetching data..."), enabled);
        // With logging on, one start writes this line twice; with it off, not at all.
        EXPECT_EQ(log.Count("[IRemote] Remote Fetched! "), enabled ? 2u : 0u);
    }
    // A logger used by itself, without a world or a Remote, to check how parameters are written.
    remote::RemoteLogger logger;
    logger.SetSettings({"p", "k", true});
    engine::LogCapture log;
    logger.Log("ev", {{"a", "1"}, {"b", "2"}});
    // Each parameter becomes "key : value" with its own line break, the last one included.
    EXPECT_TRUE(log.Contains("[IRemote] Send: ev params a : 1\nb : 2\n"));
}
