/*
 * Runs the start-up chain of the splash scene: gaming services, consent, remote configuration,
 * analytics, then advertising, which completes the splash. The recording services write to one
 * shared journal, so a test can release one completion at a time and see exactly what the next
 * step asked for and in which frame. Consent, remote configuration and analytics hand over through
 * the engine's queue, so a frame has to run before the next service is called. The registration
 * tests bind the game's own services instead and follow the same chain through the log.
 */
#include "support/game/fakes.h"

#include "bootstrap/GameBootstrapper.h"
#include "bootstrap/ServicesRegistration.h"
#include "bootstrap/Splash.h"
#include "analytics/ScreenManager.h"
#include "sdk/gaming/GamingServices.h"

#include "contracts/Dummies.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

using namespace gametest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A splash scene's start-up objects on recording services whose completions the test releases.
struct ChainWorld {
    // Declared first because the services below are built with it. Sharing one journal is what
    // makes the order of calls across services visible.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(journal);
    std::shared_ptr<RecordingRemote> remote = std::make_shared<RecordingRemote>(journal);
    std::shared_ptr<RecordingCmp> cmp = std::make_shared<RecordingCmp>(journal);
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>(journal);
    engine::Engine engine{Options()};
    // Set when the Splash scene is built, and usable only while that scene is loaded.
    game::Splash* splash = nullptr;

    static engine::EngineOptions Options() {
        engine::EngineOptions o;
        // The chain turns this version into the event name v1_2_3.
        o.appVersion = "1.2.3";
        return o;
    }
    ChainWorld() {
        auto& c = engine.container();
        c.BindInstance<contracts::IAnalytics>(analytics);
        c.BindInstance<contracts::IRemote>(remote);
        c.BindInstance<contracts::ICmpManager>(cmp);
        c.BindInstance<contracts::IAdsService>(ads);
        c.BindInstance<contracts::ICurrentScreen>(std::make_shared<analytics::ScreenManager>());
        engine.RegisterScene("Splash", [this](engine::Engine& e) {
            splash = &e.CreateObject("Splash").AddComponent<game::Splash>();
            // The splash is assigned while the scene is being built, ahead of the first frame, in
            // which the bootstrapper's Start runs.
            e.CreateObject("GameBootstrapper").AddComponent<game::GameBootstrapper>()._splash = *splash;
        });
        engine.RegisterScene("Empty", [](engine::Engine&) {});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
    // The journal since the last call.
    Journal Take() {
        // Copies and then clears the same journal object, since the services go on writing to it.
        // Each expectation thus sees only the calls made since the one before.
        Journal out = *journal;
        journal->clear();
        return out;
    }
};

}  // namespace

// A gaming core that fails still lets the chain go on to consent; only the "ready" line is
// missing. From there each completion is released by hand, with a check before and after the frame
// that follows it.
TEST(GameBootstrapperTest, WithAFailingGamingCoreEachStepStartsOnlyWhenThePreviousHasCompleted) {
    ChainWorld w;
    w.engine.resources().Put("Gaming Services Settings", {{"fail", true}, {"message", "no core here"}});
    engine::LogCapture log;
    w.engine.LoadSceneNow("Splash");
    w.Frames(1);  // Start: the core is asked, and fails at this frame's drain
    EXPECT_EQ(w.Take(), (Journal{"cmp.Request"}));
    EXPECT_EQ(w.engine.device().targetFrameRate(), -1);  // not before consent has ended
    EXPECT_FALSE(log.Contains("[Bootstrap] gaming services: ready"));

    w.Frames(5);
    EXPECT_TRUE(w.Take().empty());
    EXPECT_EQ(w.engine.device().targetFrameRate(), -1);

    w.cmp->onEnd();
    // The next step starts from the engine's queue, not inside the consent SDK's callback.
    EXPECT_EQ(w.engine.device().targetFrameRate(), -1);
    EXPECT_TRUE(w.Take().empty());
    w.Frames(1);
    EXPECT_EQ(w.engine.device().targetFrameRate(), 60);
    EXPECT_EQ(w.Take(), (Journal{"remote.SubscribeOnFetch", "remote.Initialize"}));

    // As with consent, the fetch callback itself starts nothing; analytics is called in the next
    // frame.
    w.remote->RaiseFetch();
    EXPECT_TRUE(w.Take().empty());
    w.Frames(1);
    EXPECT_EQ(w.Take(), (Journal{"analytics.SubscribeOnInitialize", "analytics.Initialize"}));

    // The start-up events go out inside analytics' own callback, ahead of its lifecycle
    // events; advertising starts from the engine's queue.
    w.analytics->RaiseInitialize();
    // The group is asked for twice inside the callback, once for the user property and once for
    // the event, and a third time in the next frame for advertising.
    EXPECT_EQ(w.Take(), (Journal{"remote.GetPlacementType", "analytics.SetUserProperty AB_remote_config=control",
                                 "analytics.Send v1_2_3", "remote.GetPlacementType",
                                 "analytics.Send AB_remote_config group=control"}));
    w.Frames(1);
    EXPECT_EQ(w.Take(), (Journal{"remote.GetPlacementType", "ads.Initialize control not-splash"}));
    for (auto& e : w.analytics->sent) EXPECT_FALSE(e.withoutBaseParameters) << e.name;
    const auto* group = w.analytics->sent.back().parameters.Find("group");
    ASSERT_NE(group, nullptr);
    // The event carries the group as an enum value, 1 for control, although the journal prints its
    // name.
    EXPECT_EQ(std::get<contracts::EnumValue>(*group).value, 1);

    EXPECT_FALSE(w.splash->isComplete());
    // This last completion reaches the splash directly, so no frame is needed before the check.
    w.ads->onInitialize();
    EXPECT_TRUE(w.splash->isComplete());
}

// With a delay of three frames the chain stays silent for three. The other services answer at
// once, so the fourth frame carries it all the way to the splash.
TEST(GameBootstrapperTest, AGamingCoreThatAnswersLateHoldsTheChainAndGetsTheEnvironment) {
    ChainWorld w;
    w.engine.resources().Put("Gaming Services Settings", {{"delayFrames", 3}});
    w.cmp->immediate = w.remote->immediate = w.analytics->immediate = w.ads->immediate = true;
    w.engine.LoadSceneNow("Splash");
    // Set after the scene is built but before the first frame, because Start passes the
    // environment to the core.
    w.engine.FindObjectOfType<game::GameBootstrapper>()->environment = "staging";
    w.Frames(3);
    EXPECT_TRUE(w.Take().empty());
    w.Frames(1);
    auto& core = w.engine.Get<sdk::gaming::GamingServices>();
    EXPECT_EQ(core.state(), sdk::gaming::ServicesState::Initialized);
    EXPECT_EQ(core.environment(), "staging");
    EXPECT_TRUE(w.splash->isComplete());
    EXPECT_EQ(w.Take().back(), "ads.Initialize control not-splash");
}

// The consent callback is still held by the service after the bootstrapper has gone with its
// scene. Running it must neither touch the destroyed object nor start the next step, so the
// journal stays empty and the frame rate stays at -1.
TEST(GameBootstrapperTest, CompletionsArrivingAfterTheSplashSceneIsGoneAreIgnored) {
    ChainWorld w;
    w.engine.LoadSceneNow("Splash");
    w.Frames(1);
    ASSERT_TRUE(w.cmp->onEnd);
    w.engine.LoadSceneAsync("Empty");
    w.Frames(1);
    ASSERT_EQ(w.engine.FindObjectOfType<game::GameBootstrapper>(), nullptr);
    // Drops the consent request already recorded, so that the empty journal below speaks only for
    // the late completion.
    w.Take();
    w.cmp->onEnd();
    w.Frames(1);
    EXPECT_TRUE(w.Take().empty());
    EXPECT_EQ(w.engine.device().targetFrameRate(), -1);
}

// The name is "v" plus the version, with one underscore for each dot. Neighbouring dots are not
// merged, so "2..0." gives "v2__0_", and other characters such as the hyphen stay.
TEST(GameBootstrapperTest, VersionEventNamesReplaceEveryDot) {
    const std::pair<const char*, const char*> cases[] = {
        {"1.2.3", "v1_2_3"}, {"7", "v7"}, {"", "v"}, {"2..0.", "v2__0_"}, {"1.0.0-beta", "v1_0_0-beta"}};
    for (auto& [version, name] : cases) EXPECT_EQ(game::GameBootstrapper::VersionEventName(version), name) << version;
}

TEST(ServicesRegistrationTest, InTheEditorTheStandByServicesRunTheChainToTheSplash) {
    engine::EngineOptions options;
    // The editor setting makes the registration bind the dummy analytics and remote services
    // checked below.
    options.editor = true;
    engine::Engine engine(std::move(options));
    // No consent form, no region lookup page, adverts that load at once: nothing to wait for
    // but the services themselves.
    engine.resources().Put("Consent Settings", {{"FormAvailable", false}, {"ConsentRequired", false},
                                                {"ResponseDelaySeconds", 0}});
    engine.resources().Put("Region Lookup Settings", {{"PageAddress", ""}, {"TimeoutSeconds", 5}});
    engine.resources().Put("Ad Network Settings", {{"Primary", {{"LoadDelaySeconds", 0}}}});
    game::InstallServices(engine);
    auto& c = engine.container();
    // Analytics sees the splash screen before any scene exists.
    EXPECT_EQ(c.Resolve<contracts::ICurrentScreen>()->GetCurrentScreen(), "splash");
    EXPECT_NE(dynamic_cast<contracts::AnalyticsDummy*>(c.Resolve<contracts::IAnalytics>().get()), nullptr);
    EXPECT_NE(dynamic_cast<contracts::RemoteDummy*>(c.Resolve<contracts::IRemote>().get()), nullptr);
    EXPECT_TRUE(c.IsBound<contracts::ICmpManager>());
    EXPECT_TRUE(c.IsBound<contracts::IAdsService>());

    engine::LogCapture log;
    game::Splash* splash = nullptr;
    engine.RegisterScene("Splash", [&](engine::Engine& e) {
        splash = &e.CreateObject("Splash").AddComponent<game::Splash>();
        e.CreateObject("GameBootstrapper").AddComponent<game::GameBootstrapper>()._splash = *splash;
    });
    engine.LoadSceneNow("Splash");
    // Stops as soon as the splash completes, and after 120 frames, two seconds of game time, at
    // the latest, so a stuck chain fails instead of hanging.
    for (int i = 0; i < 120 && !splash->isComplete(); ++i) engine.Frame(kFrame);
    EXPECT_TRUE(splash->isComplete());
    EXPECT_EQ(engine.device().targetFrameRate(), 60);
    const char* steps[] = {"[Bootstrap] gaming services: ready", "[Bootstrap] consent: requesting",
                           "[Bootstrap] remote configuration: fetched", "[Bootstrap] analytics: ready",
                           "[Bootstrap] advertising: initialising for group \"default\"",
                           "[Splash] advertising ready"};
    // The position only moves forward, so each step is searched for from the line where the one
    // before was found. A step logged too early is passed over and reported as missing, as are all
    // the steps after it.
    size_t at = 0;
    auto lines = log.Lines();
    for (auto* step : steps) {
        while (at < lines.size() && lines[at].text.find(step) == std::string::npos) ++at;
        EXPECT_LT(at, lines.size()) << "missing or out of order: " << step;
    }
}

TEST(ServicesRegistrationTest, InstallingTwiceIsRefused) {
    engine::Engine engine;
    game::InstallServices(engine);
    // The services are already bound in this container, and a second binding is an error rather
    // than a silent replacement.
    EXPECT_THROW(game::InstallServices(engine), engine::ContainerError);
}
