#include "hosts/desktop/DesktopHost.h"

#include "engine/core/Audio.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "hosts/desktop/DesktopInput.h"
#include "hosts/desktop/FontBook.h"
#include "hosts/desktop/SceneDraw.h"
#include "hosts/desktop/SdlAudio.h"
#include "hosts/desktop/SdlHandles.h"
#include "hosts/desktop/SdlRenderer.h"
#include "hosts/desktop/SoundSynth.h"
#include "hosts/headless/Recorder.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Undoes what Run installed in the engine, however Run ends.
struct Installed {
    engine::Engine& e;
    bool ownsAudio = false;
    ~Installed() {
        e.SetRenderHook(nullptr);
        if (ownsAudio) e.audio().SetBackend(nullptr);  // closes the mixer before SDL goes
    }
};

RendererPtr MakeRenderer(SDL_Window* window, bool vsync) {
    const Uint32 accelerated = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    RendererPtr r(SDL_CreateRenderer(window, -1, accelerated));
    if (!r && vsync) r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
    if (!r) {
        engine::Log::Warningf("window: no accelerated renderer ({}); drawing in software, which is much slower",
                              SDL_GetError());
        r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (r) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r.get(), &info);
        engine::Log::Infof("window: renderer {}, vsync {}", info.name ? info.name : "?",
                           (info.flags & SDL_RENDERER_PRESENTVSYNC) ? "on" : "off");
    }
    return r;
}

Viewport WindowViewport(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Viewport::Fit(w, h);
}

}  // namespace

Window::~Window() {
    renderer.reset();
    window.reset();
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> OpenWindow(const DesktopOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::Log::Errorf(
            "video: cannot open a display ({}): set DISPLAY (or WAYLAND_DISPLAY) to a running desktop, or "
            "SDL_VIDEODRIVER=offscreen to run without one; --headless needs neither",
            SDL_GetError());
        return nullptr;
    }
    auto w = std::make_unique<Window>();
    w->video = true;
    // The music takes a few milliseconds to make: done while the window opens.
    w->sounds = SynthesizeGameSoundsSoon();
    w->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(options.width, 90), std::max(options.height, 160),
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!w->window) {
        engine::Log::Errorf("video: cannot open a window ({}): check DISPLAY / WAYLAND_DISPLAY and XDG_RUNTIME_DIR",
                            SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window.get(), 180, 320);
    w->renderer = MakeRenderer(w->window.get(), options.vsync);
    if (!w->renderer) {
        engine::Log::Errorf("video: cannot draw into the window ({})", SDL_GetError());
        return nullptr;
    }
    return w;
}

int Run(engine::Engine& engine, const DesktopOptions& options) { return Run(engine, options, OpenWindow(options)); }

int Run(engine::Engine& engine, const DesktopOptions& options, std::unique_ptr<Window> given) {
    // Goes last, after everything drawn with it and what Run installed in the engine.
    const std::unique_ptr<Window> win = std::move(given);
    if (!win) return 1;
    Installed installed{engine};
    SDL_Window* const windowHandle = win->window.get();
    SDL_Renderer* const sdlHandle = win->renderer.get();

    // The sound device opens after the first frame is on screen: opening it takes longer
    // than drawing that frame, and nothing plays before it.
    SdlAudio* audio = nullptr;
    bool audioTried = false;
    auto openAudio = [&] {
        if (std::exchange(audioTried, true)) return;
        if (auto backend = SdlAudio::Open()) {
            audio = backend.get();
            engine.audio().SetBackend(std::move(backend));
            installed.ownsAudio = true;
        }
    };

    if (win->sounds.valid()) {
        auto clips = win->sounds.get();
        if (!engine.audio().Clip(sound::kClick))
            for (auto& clip : clips) engine.audio().AddClip(std::move(clip));
    }
    InstallFonts(engine);
    SdlRenderer renderer(sdlHandle, FontsOf(engine), ScenePictures(engine));
    engine.device().SetUrlOpener(engine::SpawnUrlOpener);
    DesktopInput input(engine);
    input.OnBackground([&audio](bool away) {
        if (audio) audio->SetPaused(away);
    });
    engine.SetRenderHook([&] { DrawScene(engine, renderer); });

    std::function<void()> onFirstPresent = options.onFirstPresent;
    // A scene that draws nothing would be presented as a black frame: wait for one that
    // draws, but not for ever (a scene may really be empty).
    const Clock::time_point opened = Clock::now();
    uint64_t presented = 0;
    bool shown = false;
    auto present = [&] {
        if (!shown) {
            if (!renderer.frameHasContent() && Clock::now() - opened < std::chrono::seconds(1)) return;
            // What is drawn but was held back goes up now, unchanged or not.
            if (!renderer.frameChanged()) {
                renderer.Invalidate();
                DrawScene(engine, renderer);
            }
            shown = true;
        } else if (!renderer.frameChanged()) {
            return;
        }
        if (options.beforePresent) options.beforePresent(sdlHandle);
        renderer.Present();
        ++presented;
        if (onFirstPresent) std::exchange(onFirstPresent, nullptr)();
    };
    if (options.recorder) input.SetRecorder(options.recorder);

    Clock::time_point last = Clock::now();
    bool firstFrame = true;
    bool over = false;
    // One turn of the loop; false once the run is over.
    auto step = [&]() -> bool {
        if (over) return false;
        const Clock::time_point frameStart = Clock::now();
        bool quit = false;
        SDL_Event ev;
        if (input.inBackground()) {
            // No frames in the background, as on a phone: wait for the window to come back.
            if (SDL_WaitEventTimeout(&ev, 250)) {
                do {
                    const auto result = input.Handle(ev, WindowViewport(windowHandle));
                    if (result == DesktopInput::Result::Quit) quit = true;
                    if (result == DesktopInput::Result::Redraw) renderer.Invalidate();
                } while (!quit && SDL_PollEvent(&ev));
            }
            if (quit) return !(over = true);
            if (input.inBackground()) {
                DrawScene(engine, renderer);  // repaint what is shown if the window was exposed
                present();
            }
            last = Clock::now();
            return true;
        }
        while (!quit && SDL_PollEvent(&ev)) {
            const auto result = input.Handle(ev, WindowViewport(windowHandle));
            if (result == DesktopInput::Result::Quit) quit = true;
            if (result == DesktopInput::Result::Redraw) renderer.Invalidate();
        }
        if (quit) return !(over = true);
        if (input.inBackground()) return true;

        const int fps = engine.device().targetFrameRate();
        const auto period = std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60));
        const Clock::time_point now = Clock::now();
        // A long stall (a dragged window, a debugger) counts as one slow frame, not a jump.
        double dt = firstFrame ? period.count() : std::chrono::duration<double>(now - last).count();
        dt = std::clamp(dt, 0.0, 0.1);
        last = now;
        firstFrame = false;
        engine.Frame(dt);
        input.AfterFrame();
        present();
        if (shown) openAudio();
        if (engine.quitRequested()) return !(over = true);
        if (options.maxFrames && presented >= options.maxFrames) {
            engine.Quit();
            return !(over = true);
        }
        // Nothing on screen yet: the next frame may be the first that draws, so no waiting.
        if (!shown) return true;
        // Vsync paces only frames that present; a static screen sleeps to the frame rate.
        const auto deadline = frameStart + std::chrono::duration_cast<Clock::duration>(period);
        if (Clock::now() < deadline) std::this_thread::sleep_until(deadline);
        return true;
    };
    int rc = 0;
    if (options.drive)
        rc = options.drive(step);
    else
        while (step()) {
        }
    if (options.recorder) options.recorder->End();
    return rc;
}

}  // namespace desktop
