// What the start-up chain tells the log, step by step: a tester follows a stuck start-up
// by these lines, and an advert completion that finds no splash says so.
#include "support/game/fakes.h"

#include "analytics/ScreenManager.h"
#include "bootstrap/GameBootstrapper.h"
#include "bootstrap/ServicesRegistration.h"
#include "bootstrap/Splash.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gametest;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The splash scene on recording services that answer at once, all but advertising. The chain
// therefore runs by itself up to that last step and stops there until the test calls the stored
// completion.
struct Chain {
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>(journal);
    std::shared_ptr<RecordingRemote> remote = std::make_shared<RecordingRemote>(journal);
    std::shared_ptr<RecordingCmp> cmp = std::make_shared<RecordingCmp>(journal);
    std::shared_ptr<RecordingAds> ads = std::make_shared<RecordingAds>(journal);
    engine::Engine engine;

    Chain() {
        cmp->immediate = remote->immediate = analytics->immediate = true;
        auto& c = engine.container();
        c.BindInstance<contracts::IAnalytics>(analytics);
        c.BindInstance<contracts::IRemote>(remote);
        c.BindInstance<contracts::ICmpManager>(cmp);
        c.BindInstance<contracts::IAdsService>(ads);
        c.BindInstance<contracts::ICurrentScreen>(std::make_shared<analytics::ScreenManager>());
        engine.RegisterScene("Splash", [](engine::Engine& e) {
            auto& splash = e.CreateObject("Splash").AddComponent<game::Splash>();
            e.CreateObject("GameBootstrapper").AddComponent<game::GameBootstrapper>()._splash = splash;
        });
        // Loading this scene removes the splash and the bootstrapper.
        engine.RegisterScene("Empty", [](engine::Engine&) {});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(kFrame);
    }
};

// The lines of `log` that start with "[Bootstrap]", in order.
std::vector<std::string> BootstrapLines(const engine::LogCapture& log) {
    std::vector<std::string> out;
    for (auto& line : log.Lines())
        if (line.text.rfind("[Bootstrap]", 0) == 0) out.push_back(line.text);
    return out;
}

}  // namespace

TEST(ChainLog, EveryStepOfTheChainIsLoggedInOrder) {
    Chain w;
    engine::LogCapture log;
    w.engine.LoadSceneNow("Splash");
    w.Frames(3);
    // Tells a chain that stopped early from one that logged the wrong words.
    ASSERT_TRUE(w.ads->onInitialize) << "the chain did not reach advertising";
    // The whole list is compared, so an extra line with this tag fails the test just as a missing
    // or changed one does. The group "control" comes from the recording remote service.
    EXPECT_EQ(BootstrapLines(log), (std::vector<std::string>{
                                       "[Bootstrap] gaming services: initialising (\"production\")",
                                       "[Bootstrap] gaming services: ready",
                                       "[Bootstrap] consent: requesting",
                                       "[Bootstrap] consent: ended; fetching remote configuration",
                                       "[Bootstrap] remote configuration: fetched; initialising analytics",
                                       "[Bootstrap] analytics: ready; sending start-up events",
                                       "[Bootstrap] advertising: initialising for group \"control\"",
                                   }));
}

// The completion is kept by the advertising service and can run after the scene has gone. It must
// not reach for the destroyed splash, but it does leave a line, so a late answer can be told from
// one that never came.
TEST(ChainLog, AdvertisingThatAnswersAfterTheSplashIsGoneSaysSo) {
    Chain w;
    w.engine.LoadSceneNow("Splash");
    w.Frames(3);
    ASSERT_TRUE(w.ads->onInitialize);
    w.engine.LoadSceneAsync("Empty");
    w.Frames(1);
    // Started only now, so the line found below can come from nothing but the late answer.
    engine::LogCapture log;
    w.ads->onInitialize();
    EXPECT_TRUE(log.Contains("[Bootstrap] advertising ready, but no splash is there to be told"));
}

// Each setting gets an engine of its own, because installing the services twice in one container
// throws.
TEST(ChainLog, TheRegistrationNamesTheSettingItBoundFor) {
    for (bool editor : {true, false}) {
        engine::EngineOptions o;
        o.editor = editor;
        engine::Engine e(std::move(o));
        // Has to exist before the services are installed, since the line is written during that
        // call.
        engine::LogCapture log;
        game::InstallServices(e);
        EXPECT_TRUE(log.Contains(editor ? "[Bootstrap] services bound (editor settings)"
                                        : "[Bootstrap] services bound (device settings)"));
    }
}
