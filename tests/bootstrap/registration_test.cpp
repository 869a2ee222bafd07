// The game's own composition root, in the editor and on a device: which class serves each
// contract, and that the device wiring really reaches the analytics back-ends and the
// advertising network.
#include "support/TempDir.h"

#include "bootstrap/GameBootstrapper.h"
#include "bootstrap/ServicesRegistration.h"
#include "bootstrap/Splash.h"

#include "ads/AdsLogger.h"
#include "ads/AdsService.h"
#include "ads/alternative/MainThreadQueue.h"
#include "ads/consent/CmpManager.h"
#include "analytics/Analytics.h"
#include "analytics/ScreenManager.h"
#include "analytics/SessionManager.h"
#include "contracts/Dummies.h"
#include "entry_gift/EntryGiftLogic.h"
#include "remote/Remote.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Asks about the object behind the contract pointer, not the pointer's declared type. A null
// pointer gives false, because dynamic_cast of null is null, and a class derived from Impl would
// also pass.
template <class Impl, class I>
bool Is(const std::shared_ptr<I>& p) {
    return dynamic_cast<Impl*>(p.get()) != nullptr;
}

// Event names of one back-end log, in the order written.
std::vector<std::string> EventsIn(const std::filesystem::path& file) {
    std::vector<std::string> out;
    // A file that does not exist just fails the first getline, so a missing log and a log without
    // events both give an empty list. The editor test below relies on this.
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // With exceptions switched off, a line that is not valid JSON becomes a discarded value;
        // is_object() is then false and the line is skipped instead of ending the test.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("kind", "") == "event") out.push_back(j.value("name", ""));
    }
    return out;
}

struct Setting {
    bool editor;
    const char* name;
};

// An engine with the game's registration, on a private data folder, with nothing to wait for
// outside the services: no consent form, no region page, adverts that load at once.
struct Launch {
    // Declared before the engine because the constructor passes its path to the engine, and
    // because members are destroyed in reverse order: the engine is gone before the folder object
    // is.
    testsupport::TempDir dir{"pr-registration"};
    engine::Engine engine;
    game::Splash* splash = nullptr;

    static engine::EngineOptions Options(bool editor, const std::filesystem::path& dataDir) {
        engine::EngineOptions o;
        o.editor = editor;
        o.dataDir = dataDir;
        return o;
    }
    explicit Launch(bool editor) : engine(Options(editor, dir.path())) {
        auto& r = engine.resources();
        r.Put("Consent Settings", {{"FormAvailable", false}, {"ConsentRequired", false}, {"ResponseDelaySeconds", 0}});
        r.Put("Region Lookup Settings", {{"PageAddress", ""}, {"TimeoutSeconds", 5}});
        r.Put("Ad Network Settings", {{"Primary", {{"LoadDelaySeconds", 0}}}});
        // Comes after the settings above, so services that read them while being installed or
        // later find the delay-free values.
        game::InstallServices(engine);
    }
    // Builds the splash scene at once, then runs at most 120 frames, two seconds of game time, and
    // stops early when the splash completes. It reports nothing on a timeout, so callers assert
    // isComplete() themselves.
    void RunChain() {
        engine.RegisterScene("Splash", [this](engine::Engine& e) {
            splash = &e.CreateObject("Splash").AddComponent<game::Splash>();
            e.CreateObject("GameBootstrapper").AddComponent<game::GameBootstrapper>()._splash = *splash;
        });
        engine.LoadSceneNow("Splash");
        for (int i = 0; i < 120 && !splash->isComplete(); ++i) engine.Frame(kFrame);
    }
};

}  // namespace

TEST(RegistrationTest, EachContractGetsTheClassOfItsSetting) {
    for (const Setting s : {Setting{true, "editor"}, Setting{false, "device"}}) {
        SCOPED_TRACE(s.name);
        Launch app(s.editor);
        auto& c = app.engine.container();
        auto screen = c.Resolve<contracts::ICurrentScreen>();
        EXPECT_TRUE(Is<analytics::ScreenManager>(screen));
        // No scene has been loaded yet, so the name comes from the services' own set-up. A
        // ScreenManager made by hand, as in the splash tests, reads as empty while the splash is
        // up.
        EXPECT_EQ(screen->GetCurrentScreen(), "splash");
        EXPECT_TRUE(Is<ads::CmpManager>(c.Resolve<contracts::ICmpManager>()));
        EXPECT_TRUE(Is<analytics::SessionManager>(c.Resolve<contracts::ISessionManager>()));
        EXPECT_TRUE(Is<ads::AdsLogger>(c.Resolve<ads::IAdsLogger>()));
        // The real advertising service in both settings; analytics real only on a device.
        EXPECT_TRUE(Is<ads::AdsService>(c.Resolve<contracts::IAdsService>()));
        auto analytics = c.Resolve<contracts::IAnalytics>();
        // Comparing with the flag checks both settings in two lines: on a device the real class
        // must be found and the dummy must not, in the editor the other way round.
        EXPECT_EQ(Is<analytics::Analytics>(analytics), !s.editor);
        EXPECT_EQ(Is<contracts::AnalyticsDummy>(analytics), s.editor);
        auto remote = c.Resolve<contracts::IRemote>();
        EXPECT_EQ(Is<remote::Remote>(remote), !s.editor);
        EXPECT_EQ(Is<contracts::RemoteDummy>(remote), s.editor);
        // One shared instance per contract.
        EXPECT_EQ(c.Resolve<contracts::IAnalytics>(), analytics);
        EXPECT_EQ(c.Resolve<contracts::ICurrentScreen>(), screen);
        // The gift is first built by the start screen, long after the registration returned.
        EXPECT_TRUE(Is<entry_gift::EntryGiftLogic>(c.Resolve<entry_gift::IEntryGiftLogic>()));
    }
}

TEST(RegistrationTest, OnADeviceTheChainReachesTheFourBackEndsAndTheNetworkReleasesTheSplash) {
    Launch app(false);
    app.RunChain();
    ASSERT_TRUE(app.splash->isComplete());
    auto ads = app.engine.container().Resolve<contracts::IAdsService>();
    EXPECT_TRUE(ads->GetPlacements().has_value()) << "the splash was released before the ad units were picked";
    const std::vector<std::string> startup{"v1_0_0", "AB_remote_config", "ev_first_open", "ev_session_start"};
    for (const char* backEnd : {"firebase", "flurry", "appmetrica", "mytracker"}) {
        auto events = EventsIn(app.dir.path() / (std::string("analytics-") + backEnd + ".jsonl"));
        // Counts how many start-up names have been met in order; other events may lie between
        // them. A log of v1_0_0, ev_first_open, AB_remote_config would stop at 2, since
        // ev_first_open came before its turn.
        size_t at = 0;
        for (const auto& name : events)
            if (at < startup.size() && name == startup[at]) ++at;
        EXPECT_EQ(at, startup.size()) << backEnd << ": start-up events missing or out of order";
    }
}

TEST(RegistrationTest, InTheEditorNothingReachesTheBackEndLogs) {
    Launch app(true);
    app.RunChain();
    ASSERT_TRUE(app.splash->isComplete());
    for (const char* backEnd : {"firebase", "flurry", "appmetrica", "mytracker"})
        EXPECT_TRUE(EventsIn(app.dir.path() / (std::string("analytics-") + backEnd + ".jsonl")).empty()) << backEnd;
}

TEST(RegistrationTest, TheAlternativeNetworksQueueRunsFromAppStartWhicheverNetworkIsChosen) {
    Launch app(true);  // the editor always takes the primary network
    ASSERT_NE(ads::MainThreadQueue::Instance(), nullptr) << "no queue before the first scene";
    app.RunChain();
    ASSERT_TRUE(app.splash->isComplete());
    ASSERT_NE(ads::MainThreadQueue::Instance(), nullptr) << "the queue did not survive the scene load";
    // Compares addresses, so an instance that belongs to another engine would not pass.
    EXPECT_EQ(&ads::MainThreadQueue::Instance()->GetEngine(), &app.engine);

    const auto mainThread = std::this_thread::get_id();
    // Starts as the id of no thread, so the last check also fails if the queued work never ran.
    std::thread::id ranOn;
    // Joining first makes sure the work is queued before the frame runs, and that the worker is no
    // longer there to touch ranOn.
    std::thread([&] { ads::MainThreadQueue::Enqueue([&] { ranOn = std::this_thread::get_id(); }); }).join();
    app.engine.Frame(kFrame);
    EXPECT_EQ(ranOn, mainThread);
}
