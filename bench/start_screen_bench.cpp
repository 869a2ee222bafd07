// The game's start screen in the window host, each figure against a floor measured in the
// same run:
//
//   start  process start to the first presented start-screen frame, less the splash's own
//          5.5 s minimum, against start_floor (a bare SDL program presenting once). The run
//          has no consent form and a refused region lookup, so nothing else holds the splash.
//   frame  one busy start-screen frame (title, portal, six buttons, the banner, the rating
//          window open), drawn and presented, against a frame of the same window with an
//          empty canvas, and as a share of the 16.7 ms budget.
//
// Needs a display: without DISPLAY the bench runs itself again under xvfb-run. start_floor
// must sit next to this executable. Sound goes to SDL's dummy driver.
#include "bench/BenchChild.h"
#include "bench/BenchDisplay.h"
#include "bench/BenchTiming.h"
#include "bootstrap/Splash.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "hosts/App.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/FontBook.h"
#include "hosts/desktop/SceneDraw.h"
#include "hosts/desktop/SdlHandles.h"
#include "hosts/desktop/SdlRenderer.h"
#include "scenes/TaskPanelView.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kBudgetMs = 1000.0 / 60;
constexpr double kSplashMs = 5500;
// A child that has not shown the start screen by then never will (a window waiting for
// a tap): it says so instead of holding the bench up.
constexpr int64_t kChildLimitNs = 60'000'000'000LL;

using benchchild::MonotonicNs;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Settings that let the splash go as soon as its minimum time is over.
fs::path WriteResources(const fs::path& dir) {
    fs::create_directories(dir);
    std::ofstream(dir / "Consent Settings.json") << R"({"ConsentRequired": false, "FormAvailable": false})";
    std::ofstream(dir / "Region Lookup Settings.json") << R"({"PageAddress": "http://127.0.0.1:9/", "TimeoutSeconds": 5})";
    return dir;
}

std::unique_ptr<engine::Engine> GameEngine(const fs::path& dir) {
    hosts::AppOptions o;
    o.dataDir = dir / "data";
    o.resources = WriteResources(dir / "resources");
    o.lang = "en";
    auto e = hosts::MakeEngine(o);
    // A returning player: the privacy window was answered before, so nothing waits for a tap.
    e->prefs().SetInt(game::Splash::PolicyAcceptedKey, 1);
    e->dispatcher().BindToCurrentThread();
    return e;
}

// Runs the game from its first scene and ends right after the first start-screen frame
// is on screen, printing "present_ns" then.
int RunChild() {
    const fs::path dir = fs::temp_directory_path() / ("pr-start-bench-" + std::to_string(getpid()));
    int rc = 1;
    {
        auto e = GameEngine(dir);
        e->LoadSceneNow(hosts::InstallContent(*e, false));
        bool startScreenDrawn = false;
        desktop::DesktopOptions opt;
        opt.beforePresent = [&](SDL_Renderer*) {
            if (e->activeScene() == "StartScreen") startScreenDrawn = true;
        };
        opt.drive = [&](const std::function<bool()>& step) {
            const int64_t limit = MonotonicNs() + kChildLimitNs;
            while (step()) {
                if (startScreenDrawn) {
                    std::printf("present_ns %lld\n", static_cast<long long>(MonotonicNs()));
                    return 0;
                }
                if (MonotonicNs() > limit) {
                    std::fprintf(stderr, "start_screen_bench: no start screen after 60 s (scene \"%s\")\n",
                                 e->activeScene().c_str());
                    return 1;
                }
            }
            std::fprintf(stderr, "start_screen_bench: the game ended before the start screen (scene \"%s\")\n",
                         e->activeScene().c_str());
            return 1;
        };
        rc = desktop::Run(*e, opt);
        std::printf("scene %s\n", e->activeScene().c_str());
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}

// A window drawing either the game's start screen (rating window open) or an empty canvas.
struct Rig {
    fs::path dir = fs::temp_directory_path() / ("pr-start-rig-" + std::to_string(getpid()));
    desktop::WindowPtr window;
    desktop::RendererPtr sdl;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<desktop::SdlRenderer> renderer;

    Rig(bool startScreen, int w, int h) {
        window.reset(SDL_CreateWindow("Portal Riddles", 0, 0, w, h, SDL_WINDOW_SHOWN));
        if (!window) return;
        sdl.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));  // no vsync: time the work
        if (!sdl) return;
        engine = GameEngine(dir);
        desktop::InstallFonts(*engine);
        if (startScreen) {
            hosts::InstallContent(*engine, false);
            engine->LoadSceneNow("StartScreen");
            if (auto* canvas = engine->Find("Canvas")) scenes::BuildRateWindow(*canvas);
        } else {
            engine->CreateObject("Canvas").AddComponent<engine::Canvas>();
        }
        renderer = std::make_unique<desktop::SdlRenderer>(sdl.get(), desktop::FontsOf(*engine),
                                                          desktop::ScenePictures(*engine));
        engine->SetRenderHook([this] { desktop::DrawScene(*engine, *renderer); });
        for (int i = 0; i < 90; ++i) Frame();  // textures made, the banner loaded, caches warm
    }
    ~Rig() {
        if (engine) engine->SetRenderHook(nullptr);
        renderer.reset();
        engine.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    bool ok() const { return renderer != nullptr; }
    // Every frame drawn in full and presented, whatever changed.
    void Frame() {
        SDL_PumpEvents();
        renderer->Invalidate();
        engine->Frame(1.0 / 60);
        renderer->Present();
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchdisplay::PrepareWindowEnvironment();
    if (argc > 1 && std::string(argv[1]) == "--child") {
        engine::Log::SetEnabled(false);
        return RunChild();
    }
    benchdisplay::EnsureDisplay(argc, argv, "start_screen_bench");
    engine::Log::SetEnabled(false);

    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path floor = self.parent_path() / "start_floor";
    std::vector<double> floorMs, hostMs;
    for (int i = 0; i < 5; ++i) {
        const benchchild::ChildResult f = benchchild::Spawn({floor.string()}, "start_screen_bench");
        const benchchild::ChildResult h = benchchild::Spawn({self.string(), "--child"}, "start_screen_bench");
        const bool gameOk = h.ok && h.presented && h.out.find("scene StartScreen") != std::string::npos;
        if (!f.ok || !f.presented || !gameOk) {
            std::fprintf(stderr, "start_screen_bench: a start run failed (floor %s, game %s)\n%s",
                         f.ok && f.presented ? "ok" : "failed", gameOk ? "ok" : "failed", h.out.c_str());
            return 1;
        }
        floorMs.push_back(f.startMs);
        hostMs.push_back(h.startMs - kSplashMs);
    }
    const double fMs = Median(floorMs), hMs = Median(hostMs);
    std::printf("start to the first presented start-screen frame, less the splash's 5.5 s, median of 5\n");
    std::printf("  floor %7.1f ms   game %7.1f ms   ratio %.2fx\n", fMs, hMs, hMs / fMs);
    // For scripts/bench.sh (no target was set for these figures).
    std::printf("BENCH figure=start_screen_after_splash value=%.4g unit=ms baseline=%.4g ratio=%.4g target=none\n", hMs, fMs,
                hMs / fMs);

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "start_screen_bench: cannot open the display: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("busy start-screen frame (rating window open), drawn and presented (budget %.1f ms)\n", kBudgetMs);
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        std::optional<benchtiming::Timing> empty, busy;
        {
            Rig rig(false, w, h);
            if (rig.ok()) empty = benchtiming::PerCall(200, [&](int) { rig.Frame(); });
        }
        {
            Rig rig(true, w, h);
            if (rig.ok()) busy = benchtiming::PerCall(200, [&](int) { rig.Frame(); });
        }
        if (!empty || !busy) {
            std::fprintf(stderr, "start_screen_bench: no %dx%d window: %s\n", w, h, SDL_GetError());
            return 1;
        }
        std::printf("  %4dx%-4d  empty %6.2f ms  start screen median %6.2f ms  p99 %6.2f ms  = %.2fx empty, %5.1f%% of the budget\n",
                    w, h, empty->medianUs / 1000, busy->medianUs / 1000, busy->p99Us / 1000,
                    busy->medianUs / empty->medianUs, 100 * busy->medianUs / 1000 / kBudgetMs);
        std::printf("BENCH figure=busy_start_screen_frame_%dx%d value=%.4g unit=ms baseline=%.4g ratio=%.4g target=none\n", w, h,
                    busy->medianUs / 1000, empty->medianUs / 1000, busy->medianUs / empty->medianUs);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
