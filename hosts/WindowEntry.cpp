/*
 * Starts a window run and feeds it. StartWindow opens the window on the calling thread while the
 * engine and first scene are made on another, then joins the two. RunWindow adds an optional
 * recorder and an optional driver input, and passes them with the window to desktop::Run. A driver
 * does not make frames itself: it is handed the window loop's step function and advances the run
 * through that.
 */
#include "engine/core/Threads.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/Recorder.h"
#include "hosts/headless/Session.h"

#include <unistd.h>

#include <fstream>
#include <future>
#include <iostream>
#include <memory>

namespace hosts {

// Defined here because the header only declares desktop::Window, and deleting it through
// unique_ptr needs the full type.
WindowStart::WindowStart() = default;
WindowStart::WindowStart(WindowStart&&) noexcept = default;
WindowStart& WindowStart::operator=(WindowStart&&) noexcept = default;
WindowStart::~WindowStart() = default;

WindowStart StartWindow(const AppOptions& o, const std::function<void(engine::Engine&)>& beforeScene) {
    struct Made {
        std::unique_ptr<engine::Engine> engine;
        std::exception_ptr sceneError;
    };
    // The GL driver's start is most of the time to the first frame and needs nothing of the
    // game: the store, the services and the first scene are made meanwhile.
    std::future<Made> made = std::async(engine::kThreadsAvailable ? std::launch::async : std::launch::deferred, [&] {
        Made m;
        // Outside the try on purpose: an error here is kept by the future and thrown again from
        // get(), since without an engine there is nothing to return.
        m.engine = MakeEngine(o);
        try {
            if (beforeScene) beforeScene(*m.engine);
            m.engine->LoadSceneNow(InstallContent(*m.engine, o.demo));
        } catch (...) {
            m.sceneError = std::current_exception();
        }
        return m;
    });
    WindowStart start;
    start.window = desktop::OpenWindow();
    // Waits for the other thread. Where threads are not available the deferred work runs here
    // instead, after the window has opened.
    Made m = made.get();
    start.engine = std::move(m.engine);
    start.sceneError = m.sceneError;
    // The engine may have been made on the other thread, so its dispatcher is moved to the one
    // that will run the frames.
    start.engine->dispatcher().BindToCurrentThread();
    return start;
}

int RunWindow(engine::Engine& engine, const AppOptions& o) {
    engine.LoadSceneNow(InstallContent(engine, o.demo));
    return RunWindow(engine, o, desktop::OpenWindow());
}

int RunWindow(engine::Engine& engine, const AppOptions& o, std::unique_ptr<desktop::Window> window) {
    desktop::DesktopOptions d;
    d.maxFrames = o.frames;

    // Declared before the recorder, which writes to it, so that the stream is destroyed after it.
    std::ofstream recordFile;
    std::unique_ptr<Recorder> recorder;
    if (!o.record.empty()) {
        // Empties an existing file at once, before the first frame.
        recordFile.open(o.record, std::ios::trunc);
        if (!recordFile) {
            std::cerr << "portal-riddles: cannot write the recording to " << o.record.string() << '\n';
            return 2;
        }
        recorder = std::make_unique<Recorder>(engine, recordFile);
        d.recorder = recorder.get();
    }
    std::unique_ptr<LoopbackListener> listener;
    if (o.listen) {
        listener = std::make_unique<LoopbackListener>(*o.listen);
        AnnounceListener(*listener);
    }
    // With neither input, `drive` stays empty and desktop::Run loops by itself. The lambda
    // captures locals by reference, which holds because desktop::Run is called before this
    // function returns.
    if (!o.script.empty() || listener) {
        // The script's frames are the window's: real time, drawn and presented.
        d.drive = [&](const std::function<bool()>& step) {
            DriverOptions dopt = MakeDriverOptions();
            dopt.step = step;
            Driver driver(engine, std::move(dopt));
            if (listener) return RunSession(driver, *listener, step);
            if (o.script == "-") {
                FdSource source(STDIN_FILENO, std::cout);
                return RunSession(driver, source, step);
            }
            std::ifstream in(o.script);
            if (!in) {
                std::cerr << "portal-riddles: cannot read script " << o.script << '\n';
                return 2;
            }
            StreamSource source(in, std::cout, false);
            return RunSession(driver, source, step);
        };
    }
    // The window host makes the sounds, installs the fonts and the address opener itself.
    const int rc = desktop::Run(engine, d, std::move(window));
    // A run can end without the engine having been told to quit, for example when the window is
    // null and Run returns 1 before any frame.
    if (!engine.quitRequested()) engine.Quit();
    return rc;
}

}  // namespace hosts
