// The command line's checks before anything starts.
#include "hosts/App.h"

#include "engine/core/Threads.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/SoundSynth.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

using hosts::AppOptions;

// Each row gives options and the exact message expected, or nullopt for options that may run.
// Whole strings are compared, so rewording a message means changing its row too.
TEST(AppOptionsCheck, RefusesWhatCannotRunNamingTheLimit) {
    testsupport::TempDir dir("pr-app");
    // The file has to exist: the same path is accepted as a script and refused as a resources
    // folder.
    const std::string script = (dir.path() / "s.txt").string();
    std::ofstream(script) << "wait 1\n";
    struct Case {
        const char* what;
        AppOptions options;
        std::optional<std::string> error;
    };
    // Starts from the defaults and applies a row's changes, so an error can come just from what
    // the row sets.
    auto with = [](auto&& set) {
        AppOptions o;
        set(o);
        return o;
    };
    const std::string folder = dir.path().string();
    // The year limits are inclusive: 1970-01-01 and 2200-12-31T23:59:59Z pass, while
    // 1969-12-31T23:59:59, one second before the first, is refused. The accepted rows also show
    // that a date without a time and a trailing Z are allowed.
    const Case cases[] = {
        {"defaults", AppOptions{}, std::nullopt},
        {"a good --now", with([](AppOptions& o) { o.now = "2026-12-23T10:00:00"; }), std::nullopt},
        {"the last year", with([](AppOptions& o) { o.now = "2200-12-31T23:59:59Z"; }), std::nullopt},
        {"the first year", with([](AppOptions& o) { o.now = "1970-01-01"; }), std::nullopt},
        {"year 2300", with([](AppOptions& o) { o.now = "2300-01-01T00:00:00"; }),
         "--now 2300-01-01T00:00:00: the year must be 1970 to 2200"},
        {"year 9999", with([](AppOptions& o) { o.now = "9999-12-31T00:00:00"; }),
         "--now 9999-12-31T00:00:00: the year must be 1970 to 2200"},
        {"year 1000", with([](AppOptions& o) { o.now = "1000-01-01T00:00:00"; }),
         "--now 1000-01-01T00:00:00: the year must be 1970 to 2200"},
        {"year 1969", with([](AppOptions& o) { o.now = "1969-12-31T23:59:59"; }),
         "--now 1969-12-31T23:59:59: the year must be 1970 to 2200"},
        {"not a date", with([](AppOptions& o) { o.now = "tomorrow"; }),
         "--now must be ISO-8601, such as 2026-12-23T10:00:00"},
        {"a script that is a folder", with([&](AppOptions& o) { o.script = folder; }),
         "--script " + folder + " is a folder, not a script file"},
        {"a missing script", with([&](AppOptions& o) { o.script = folder + "/none.txt"; }),
         "--script " + folder + "/none.txt: no such file"},
        {"a script file", with([&](AppOptions& o) { o.script = script; }), std::nullopt},
        {"a script in the window", with([&](AppOptions& o) { o.script = script; o.frames = 10; }), std::nullopt},
        {"script and listener", with([&](AppOptions& o) { o.script = "-"; o.listen = 0; }),
         "choose one of --script and --listen: both are the driver's input"},
        {"recording headless", with([](AppOptions& o) { o.record = "r.txt"; o.headless = true; }),
         "--record records a person in the window; it does not go with --headless"},
        {"recording a script", with([&](AppOptions& o) { o.record = "r.txt"; o.script = script; }),
         "--record records a person, not the driver: drop --script / --listen"},
        {"frames on a headless script", with([&](AppOptions& o) { o.frames = 3; o.headless = true; o.script = script; }),
         "--frames ends a window run (or a headless run without a script), not a headless script"},
        {"resources that are a file", with([&](AppOptions& o) { o.resources = script; }),
         "--resources " + script + " is not a folder"},
    };
    // Both sides are optionals, so an unexpected error and an error that fails to appear are both
    // caught.
    for (auto& c : cases) EXPECT_EQ(hosts::CheckOptions(c.options), c.error) << c.what;
}

// A store that cannot be read stops the game before anything is written, in either host:
// the window opens while the store is opened on another thread, and must close again.
TEST(AppStart, AnUnreadableStoreStopsEitherHostAndStaysAsItWas) {
    // The final 0 keeps a value that is already set, so a run can choose another driver from
    // outside. These two need no display and no sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        testsupport::TempDir dir("pr-app-store");
        const std::filesystem::path data = dir.path() / "data";
        std::filesystem::create_directories(data);
        std::filesystem::permissions(data, std::filesystem::perms::owner_all);
        // SQLite files begin with a fixed header, which a run of x is not, so opening must fail.
        // An empty file would not do here, because SQLite takes it for a new database.
        const std::string junk(4096, 'x');
        std::ofstream(data / "prefs.sqlite3", std::ios::binary) << junk;
        AppOptions o;
        o.dataDir = data;
        o.headless = headless;
        // If the store were accepted after all, one frame would end the run, and the checks below
        // would fail instead of the test hanging.
        o.frames = 1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(hosts::RunApp(o), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("the game stops so the file is not overwritten"), std::string::npos) << err;
        std::ifstream in(data / "prefs.sqlite3", std::ios::binary);
        // Compares all 4096 bytes, so a store that was cut short, replaced or written to is
        // noticed.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
    }
}

// The engine is made on another thread: what fails there after the store opened comes back
// to the caller, and the engine is handed over bound to the caller's thread.
TEST(AppStart, TheWindowStartHandsBackTheEngineBoundHereAndWhatFailedOnTheWay) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testsupport::TempDir dir("pr-app-start");
    AppOptions o;
    o.dataDir = dir.path() / "data";
    o.demo = true;
    std::thread::id madeOn;
    // Runs on the thread that makes the engine, with the store already open, so the throw stands
    // for a service that fails late. Writing madeOn there is fine because it is read after
    // StartWindow has returned.
    hosts::WindowStart start = hosts::StartWindow(o, [&](engine::Engine&) {
        madeOn = std::this_thread::get_id();
        throw std::runtime_error("a service could not start");
    });
    // The engine is handed over even though the callback threw. A caller must look at sceneError
    // and not take an engine as a sign of success.
    ASSERT_TRUE(start.engine);
    EXPECT_TRUE(start.window) << "the offscreen driver opens a window";
    EXPECT_TRUE(start.engine->dispatcher().IsMainThread());
    // Without threads the engine is made on the caller's own thread, and the two ids would be
    // equal.
    if (engine::kThreadsAvailable) {
        EXPECT_NE(madeOn, std::this_thread::get_id());
    }
    ASSERT_TRUE(start.sceneError);
    try {
        // Rethrowing checks the type as well as the text: another exception type would leave the
        // try block and fail the test.
        std::rethrow_exception(start.sceneError);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "a service could not start");
    }
}

// The window host brings the game's sounds; an engine that has its own keeps them.
TEST(AppStart, TheWindowHostGivesTheEngineItsSoundsUnlessItHasThem) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own click" : "no sounds");
        testsupport::TempDir dir("pr-app-sounds");
        AppOptions o;
        o.dataDir = dir.path() / "data";
        o.demo = true;
        hosts::WindowStart start = hosts::StartWindow(o);
        ASSERT_TRUE(start.engine && start.window);
        auto mine = std::make_shared<engine::AudioClip>();
        mine->name = desktop::sound::kClick;
        if (own) start.engine->audio().AddClip(mine);
        desktop::DesktopOptions d;
        // One frame is enough, since the clips are looked up after Run has returned.
        d.maxFrames = 1;
        EXPECT_EQ(desktop::Run(*start.engine, d, std::move(start.window)), 0);
        const auto click = start.engine->audio().Clip(desktop::sound::kClick);
        ASSERT_TRUE(click);
        // Compares identity and not names: without its own click, the engine must hold a different
        // clip object under the same name.
        EXPECT_EQ(click.get() == mine.get(), own);
        // With its own click in place the engine gets no music either: the host leaves out its
        // whole set and does not fill the gaps.
        EXPECT_EQ(start.engine->audio().Clip(desktop::sound::kMusic) != nullptr, !own);
    }
}
