/*
 * Runs FirebaseLoader and RemoteSettings frame by frame in a RemoteWorld. The loader tests fill
 * its list with components that note their start and report back on demand, which shows that each
 * system waits for the one before. The settings tests put a RemoteSettings in that list and let a
 * loopback server or an empty address decide how its fetch ends. The loader turns the engine's log
 * off for the whole process, so each test declares a LogSwitch first.
 */
#include "remote/game/FirebaseLoader.h"
#include "remote/game/RemoteSettings.h"
#include "remote/RemoteWorld.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace game;
using remotetest::RemoteWorld;
using testsupport::LoopbackServer;

namespace {

// A system that records its start and finishes only when told to.
class Recorder : public engine::Component, public IFirebaseSystem {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Null until SetFeedback runs, and Done calls through it unchecked, so a test may call Done
    // only after the feedback was handed over.
    ILoaderFeedback* feedback = nullptr;
    void LaunchInit() override { log->push_back(name); }
    void SetFeedback(ILoaderFeedback* f) override { feedback = f; }
    void Done() { feedback->Init(); }
};

class NotASystem : public engine::Component {};

// The destructor also runs when an ASSERT leaves the test early. Declared first, it is destroyed
// last, so later tests start with logging on.
struct LogSwitch {
    ~LogSwitch() { engine::Log::SetEnabled(true); }
};

}  // namespace

TEST(FirebaseLoader, StartsSystemsOneAfterAnotherAndSwitchesLoggingOff) {
    LogSwitch restore;
    RemoteWorld world;
    std::vector<std::string> started;
    auto& root = world.engine.CreateObject("Firebase");
    auto& first = root.AddComponent<Recorder>();
    first.log = &started;
    first.name = "first";
    auto& stray = root.AddComponent<NotASystem>();
    auto& second = root.AddComponent<Recorder>();
    second.log = &started;
    second.name = "second";
    auto& loader = root.AddComponent<FirebaseLoader>();
    // The third entry is an empty reference; the loader has to step over it and the stray to reach
    // the second recorder.
    loader.FirebaseServices = {engine::Ref<engine::Component>(&first), engine::Ref<engine::Component>(&stray), {},
                               engine::Ref<engine::Component>(&second)};
    world.Frames(2);
    EXPECT_FALSE(engine::Log::Enabled());
    // Two frames have passed and still only one system has started: time alone doesn't move the
    // loader on.
    EXPECT_EQ(started, std::vector<std::string>{"first"});
    EXPECT_FALSE(loader.FirebaseServices[1]);  // no Firebase system: cleared
    // No frame runs before the next check, so the second system must start inside this callback.
    first.Done();
    EXPECT_EQ(started, (std::vector<std::string>{"first", "second"}));
    second.Done();
    second.Done();  // calls after the last system only count on
    EXPECT_EQ(started.size(), 2u);
}

TEST(FirebaseLoader, AnEmptyListOnlySwitchesLoggingOff) {
    LogSwitch restore;
    RemoteWorld world;
    auto& loader = world.engine.CreateObject("Firebase").AddComponent<FirebaseLoader>();
    world.Frames(2);
    EXPECT_FALSE(engine::Log::Enabled());
    EXPECT_EQ(loader.currentSystem, 0);
}

namespace {

struct SettingsWorld : RemoteWorld {
    explicit SettingsWorld(std::string url, int dependency = 0) : RemoteWorld({.url = url}) {
        // Puts the settings record with the url again, now with a dependency status beside it.
        engine.resources().Put(sdk::remote::RemoteConfigSettings::RecordName,
                               {{"url", url}, {"dependencyStatus", dependency}});
        auto& obj = engine.CreateObject("Firebase");
        // Stays open until the constructor ends, so both lists are filled while it is in force.
        engine::Engine::BuildScope scope(engine);
        settings = &obj.AddComponent<RemoteSettings>();
        settings->RemoteDatas = {{FirebaseRemoteType::EnergyMax, "energy_max"},
                                 {FirebaseRemoteType::RechargeSeconds, "recharge"}};
        loader = &obj.AddComponent<FirebaseLoader>();
        loader->FirebaseServices = {engine::Ref<engine::Component>(settings)};
    }
    // Non-owning: both components belong to the engine object and are gone once the world is
    // destroyed.
    RemoteSettings* settings;
    FirebaseLoader* loader;
};

}  // namespace

TEST(RemoteSettings, AnswersOneBeforeAFetchAndTheRemoteValueAfter) {
    LogSwitch restore;
    LoopbackServer server(remotetest::Serving(R"({"energy_max": "12", "recharge": "abc"})"));
    SettingsWorld world(server.Url("/values"));
    EXPECT_EQ(RemoteSettings::GetValue(FirebaseRemoteType::EnergyMax), 1);
    // This type is not in RemoteDatas, so it throws instead of answering the 1 a listed type gives
    // before the fetch.
    EXPECT_THROW(RemoteSettings::GetValue(FirebaseRemoteType::InterstitialInterval), std::out_of_range);
    int before = 0, after = 0;
    RemoteSettings::AddInitListner([&] {
        ++before;
        EXPECT_EQ(RemoteSettings::GetValue(FirebaseRemoteType::EnergyMax), 12);  // active when told
    });
    ASSERT_TRUE(world.FramesUntil([] { return RemoteSettings::IsInitialized(); }));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(RemoteSettings::GetValue(FirebaseRemoteType::RechargeSeconds), 0);  // not a number
    // A listener added after initialisation is not called, neither at once nor in later frames.
    RemoteSettings::AddInitListner([&] { ++after; });
    world.Frames(5);
    EXPECT_EQ(after, 0);
    // An empty list leaves the index at 0; one system that calls back takes it to 2.
    EXPECT_EQ(world.loader->currentSystem, 2);  // the one system ran and called back
}

TEST(RemoteSettings, FailedFetchesAndMissingDependenciesLeaveItUninitialised) {
    LogSwitch restore;
    engine::LogCapture log;
    {
        SettingsWorld world("", /*dependency=*/3);
        world.Frames(5);
        EXPECT_FALSE(RemoteSettings::IsInitialized());
        EXPECT_EQ(world.loader->currentSystem, 2);  // went on past the system
    }
    engine::Log::SetEnabled(true);
    // The loader silences the console but the lines are still made; check them through the settings' path.
    SettingsWorld world("");
    world.loader->FirebaseServices.clear();  // drive it by hand so the log stays on
    // This frame lets the loader start with its empty list and switch the log off, which is why
    // the log is enabled again afterwards.
    world.Frames(1);
    engine::Log::SetEnabled(true);
    auto fetching = world.settings->FetchDataAsync();
    world.Frames(3);
    ASSERT_TRUE(fetching.IsDone());
    EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    EXPECT_TRUE(log.Contains("Fetch failed for unknown reason"));
    EXPECT_FALSE(RemoteSettings::IsInitialized());
}
