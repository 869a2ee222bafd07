// The window host against its budgets, each measured in the same run as its floor:
//
//   frame   one window frame of a busy scene (300 turning world sprites, 50 text widgets),
//           drawn and presented through the accelerated renderer (Mesa's software GL
//           under Xvfb), as a share of the 16.7 ms frame budget        target <= 25%
//           and its cost curve at 100, 1,000 and 10,000 sprites (--objects N: one size);
//           at 1080 x 1920 also what bounds it: the same size cleared and presented only,
//           and the busy frame again in a child with Mesa's fragment shading switched off
//           (LP_PERF=no_shade: a wrong picture, the cost of everything but the pixels)
//   start   process start to the first presented frame, which must show the splash (its
//           pixels are read back), against start_floor (a bare SDL program opening the
//           same window and renderer, presenting once)                  target <= 1.3x
//   memory  peak resident memory of the window host on its first screen, against the
//           floor's peak                                                  target <= +60 MiB
//   animate CPU while the splash animates, window left alone, against start_floor
//           clearing and presenting every frame at the same size and rate   target <= 2x
//   static  CPU time while a static screen is shown, share of one core   target <= 3%
//
// --demo measures a demo start screen instead of the game's first screen for start and
// memory. Needs a display: without DISPLAY the bench runs itself again under xvfb-run.
// start_floor must sit next to this executable. Sound goes to SDL's dummy driver.
#include "bench/BenchChild.h"
#include "bench/BenchDisplay.h"
#include "bench/BenchTiming.h"
#include "bootstrap/Splash.h"
#include "engine/core/Engine.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "hosts/App.h"
#include "hosts/desktop/DesktopHost.h"
#include "hosts/desktop/FontBook.h"
#include "hosts/desktop/SceneDraw.h"
#include "hosts/desktop/SdlHandles.h"
#include "hosts/desktop/SdlRenderer.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr double kBudgetMs = 1000.0 / 60;

using benchchild::MonotonicNs;

// VmHWM of this process (wait4's maxrss would count the spawning parent's pages too).
long PeakKib() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kib;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// ------------------------------------------------------------ demo scenes

const char* kEmoji[] = {"\xF0\x9F\x90\x98", "\xF0\x9F\xA6\x89", "\xF0\x9F\x8D\x8E", "\xF0\x9F\x94\x91",
                        "\xF0\x9F\x92\x8E", "\xF0\x9F\x90\xB8", "\xF0\x9F\x8C\x9F", "\xF0\x9F\x8E\x81",
                        "\xF0\x9F\x94\xA5", "\xF0\x9F\x8D\x84"};

void RegisterOrb(engine::Engine& e) {
    e.Get<engine::UiSystem>().pictures().Register("orb", {128, 128, [](std::vector<uint32_t>& px, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
                const float d = std::sqrt(dx * dx + dy * dy) * 2;
                const float a = std::clamp((1 - d) * 8, 0.0f, 1.0f);
                const auto glow = static_cast<uint32_t>(255 * std::clamp(1 - d * 0.7f, 0.0f, 1.0f));
                px[static_cast<size_t>(y * w + x)] =
                    (static_cast<uint32_t>(a * 255) << 24) | (glow << 16) | (0x60u << 8) | 0xFFu;
            }
    }});
}

engine::RectTransform& Place(engine::GameObject& o, float x, float y, float w, float h) {
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.SetRect(x, y, w, h);
    return rt;
}

// Turns every sprite a little each frame, so every frame differs.
class Spinner : public engine::Component {
public:
    std::vector<engine::GameObject*> sprites;
    void Update() override {
        for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->transform.localRotation += 0.5f + (i % 5) * 0.3f;
    }
};

void BuildBusyScene(engine::Engine& e, int sprites, int moving, int texts) {
    RegisterOrb(e);
    auto& cam = e.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.AddComponent<engine::Camera>().backgroundColor = engine::Color::Rgb(0x1B2340);
    auto& spinner = e.CreateObject("Spinner").AddComponent<Spinner>();
    uint32_t seed = 12345;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < sprites; ++i) {
        auto& o = e.CreateObject("Sprite" + std::to_string(i));
        o.transform.localPosition = {rnd() * 5.6f - 2.8f, rnd() * 10 - 5, 0};
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.picture = i % 6 == 0 ? std::string("orb") : std::string("emoji:") + kEmoji[i % 10];
        s.size = {0.35f + rnd() * 0.4f, 0.35f + rnd() * 0.4f};
        s.color = engine::Color{1, 1, 1, 0.6f + 0.4f * rnd()};
        if (i < moving) spinner.sprites.push_back(&o);
    }
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < texts; ++i) {
        auto& o = e.CreateObject("Text" + std::to_string(i), &canvas);
        Place(o, 40 + (i % 2) * 520, 40 + (i / 2) * 74, 500, 70);
        auto& t = o.AddComponent<engine::Text>();
        t.text = "Quest " + std::to_string(i + 1) + ": find the <b>hidden</b> key";
        t.fontSize = 34 + (i % 4) * 4;
        t.color = engine::Color::Rgb(i % 3 ? 0xFFFFFF : 0xFFD54F);
    }
}

// A start screen: backdrop, title, three buttons with labels, a charge gauge, pictures.
void BuildStartScreen(engine::Engine& e) {
    RegisterOrb(e);
    auto& canvas = e.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& bg = e.CreateObject("Backdrop", &canvas);
    bg.AddComponent<engine::RectTransform>().Stretch();
    bg.AddComponent<engine::Image>().color = engine::Color::Rgb(0x22305A);
    auto& title = e.CreateObject("Title", &canvas);
    Place(title, 60, 220, 960, 200);
    auto& tt = title.AddComponent<engine::Text>();
    tt.text = "Portal <b>Riddles</b>";
    tt.fontSize = 110;
    tt.color = engine::Color::White();
    tt.alignment = engine::TextAlign::MiddleCenter;
    const char* labels[] = {"Play", "Quests", "Settings"};
    for (int i = 0; i < 3; ++i) {
        auto& b = e.CreateObject(labels[i], &canvas);
        Place(b, 240, 820 + i * 230.0f, 600, 180);
        auto& img = b.AddComponent<engine::Image>();
        img.color = engine::Color::Rgb(i == 0 ? 0xF2A81D : 0x4FC3F7);
        img.cornerRadius = 60;
        auto& l = e.CreateObject("Label", &b);
        l.AddComponent<engine::RectTransform>().Stretch();
        auto& lt = l.AddComponent<engine::Text>();
        lt.text = labels[i];
        lt.fontSize = 72;
        lt.color = engine::Color::Rgb(0x1B2340);
        lt.alignment = engine::TextAlign::MiddleCenter;
    }
    auto& gauge = e.CreateObject("Charge", &canvas);
    Place(gauge, 140, 1620, 800, 60);
    auto& g = gauge.AddComponent<engine::Image>();
    g.picture = "orb";
    g.type = engine::Image::Type::Filled;
    g.fillAmount = 0.6f;
    for (int i = 0; i < 6; ++i) {
        auto& p = e.CreateObject("Pic" + std::to_string(i), &canvas);
        Place(p, 80 + i * 160.0f, 520, 140, 140);
        p.AddComponent<engine::Image>().picture = std::string("emoji:") + kEmoji[i];
    }
}

// ------------------------------------------------------------ the window frame

struct Rig {
    desktop::WindowPtr window;
    desktop::RendererPtr sdl;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<desktop::SdlRenderer> renderer;
    std::string rendererName;

    bool redrawAll = false;  // the floor: nothing changes, so every frame is forced

    Rig(int w, int h, int sprites, int moving, int texts = 50) {
        window.reset(SDL_CreateWindow("Portal Riddles", 0, 0, w, h, SDL_WINDOW_SHOWN));
        if (!window) return;
        sdl.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));  // no vsync: time the work
        if (!sdl) return;
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl.get(), &info);
        rendererName = info.name ? info.name : "?";
        engine = std::make_unique<engine::Engine>();
        desktop::InstallFonts(*engine);
        BuildBusyScene(*engine, sprites, moving, texts);
        renderer = std::make_unique<desktop::SdlRenderer>(sdl.get(), desktop::FontsOf(*engine),
                                                          desktop::ScenePictures(*engine));
        engine->SetRenderHook([this] { desktop::DrawScene(*engine, *renderer); });
        for (int i = 0; i < 5; ++i) Frame();  // textures made, caches warm
    }
    ~Rig() {
        if (engine) engine->SetRenderHook(nullptr);
        renderer.reset();
        engine.reset();
    }
    bool ok() const { return renderer != nullptr; }
    // The turning sprites change every frame, so every frame is drawn and presented.
    void Frame() {
        SDL_PumpEvents();
        if (redrawAll) renderer->Invalidate();
        engine->Frame(1.0 / 60);
        renderer->Present();
    }
};

void BM_WindowFrame(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 300, 300);
    if (!rig.ok()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) rig.Frame();
    state.SetLabel(rig.rendererName);
}
BENCHMARK(BM_WindowFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond);

struct FrameTiming : benchtiming::Timing {
    double cpuMs = 0;  // CPU per frame, every thread (the GL driver's rasteriser threads too)
};

// Frame times of the busy scene in a window of the given size; nullopt without a window.
// With no sprites and no texts every frame is still cleared and presented: the floor.
std::optional<FrameTiming> TimeFrames(int w, int h, int sprites, int moving, int texts = 50) {
    Rig rig(w, h, sprites, moving, texts);
    if (!rig.ok()) return std::nullopt;
    rig.redrawAll = sprites == 0 && texts == 0;
    const int frames = std::clamp(60000 / std::max(sprites, 1), 20, 200);
    FrameTiming t;
    int calls = 0;
    const double cpu0 = CpuSeconds();
    static_cast<benchtiming::Timing&>(t) = benchtiming::PerCall(frames, [&](int) {
        rig.Frame();
        ++calls;
    });
    t.cpuMs = (CpuSeconds() - cpu0) * 1000 / std::max(calls, 1);
    return t;
}

// The machine's load, which the wall-clock frame figures move with.
void PrintLoad() {
    double load[1] = {0};
    if (getloadavg(load, 1) == 1)
        std::printf("  (load average %.1f on %ld cores)\n", load[0], sysconf(_SC_NPROCESSORS_ONLN));
}

// ------------------------------------------------------------ child processes

using benchchild::ChildResult;

ChildResult Spawn(const std::vector<std::string>& args) { return benchchild::Spawn(args, "window_bench"); }

// The child's own "peak_kib" line, in MiB.
double PeakMiB(const ChildResult& r) { return r.Value("peak_kib").value_or(0) / 1024.0; }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Quits the app after `until` seconds of frames, printing the CPU used from `from` on
// per second of wall time (all threads: the GL driver's too).
class HoldProbe : public engine::Component {
public:
    double from = 1, until = 4;
    void Update() override {
        const double now = Wall();
        if (!_started) {
            _t0 = now;
            _started = true;
        }
        if (!_measuring && now - _t0 >= from) {
            _measuring = true;
            _cpu0 = CpuSeconds();
            _wall0 = now;
        }
        if (now - _t0 >= until) {
            const double share = (CpuSeconds() - _cpu0) / (now - _wall0);
            std::printf("cpu_share %.5f\n", share);
            std::fflush(stdout);
            GetEngine().Quit();
        }
    }

private:
    static double Wall() { return static_cast<double>(MonotonicNs()) / 1e9; }
    bool _started = false, _measuring = false;
    double _t0 = 0, _cpu0 = 0, _wall0 = 0;
};

// Output pixel (x, y) of the frame about to be presented, as 0xRRGGBB.
uint32_t ReadPixel(SDL_Renderer* r, int x, int y) {
    uint32_t px = 0;
    const SDL_Rect at{x, y, 1, 1};
    if (SDL_RenderReadPixels(r, &at, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return 0xFF000000u;
    return px & 0xFFFFFF;
}

// The window host on the game's first screen (or the demo start screen):
//   start   exits after the first present, printing the colours of two corner pixels
//   animate stays 4 s and reports the CPU share of its last 3 s
int RunChild(const std::string& mode, bool demo, double from, double until) {
    std::unique_ptr<engine::Engine> e;
    std::unique_ptr<desktop::Window> window;
    std::optional<fs::path> dataDir;
    if (!demo) {
        hosts::AppOptions o;
        dataDir = fs::temp_directory_path() / ("pr-window-bench-" + std::to_string(getpid()));
        o.dataDir = *dataDir;
        // A returning player's start (no consent form over the splash); the region lookup
        // goes to a closed local port, not outside.
        o.resources = fs::path(PR_SOURCE_DIR) / "bench" / "resources";
        // The game's own start: the window opens while the engine and its first scene are made.
        hosts::WindowStart start = hosts::StartWindow(o, [](engine::Engine& made) {
            made.prefs().SetInt(game::Splash::PolicyAcceptedKey, 1);  // the privacy window was answered before
        });
        if (start.sceneError) std::rethrow_exception(start.sceneError);
        e = std::move(start.engine);
        window = std::move(start.window);
    } else {
        e = std::make_unique<engine::Engine>();
        BuildStartScreen(*e);
    }
    desktop::DesktopOptions opt;
    opt.onFirstPresent = [] {
        std::printf("present_ns %lld\n", static_cast<long long>(MonotonicNs()));
        std::fflush(stdout);
    };
    if (mode == "start") {
        opt.maxFrames = 1;
        bool first = true;
        opt.beforePresent = [first](SDL_Renderer* r) mutable {
            if (!std::exchange(first, false)) return;
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(r, &w, &h);
            std::printf("first_frame %06x %06x\n", ReadPixel(r, 2, 2), ReadPixel(r, w - 3, h - 3));
        };
    } else {
        auto& probe = e->CreateObject("HoldProbe");
        auto& p = probe.AddComponent<HoldProbe>();
        p.from = from;
        p.until = until;
        e->DontDestroyOnLoad(probe);  // the game moves on to other scenes
    }
    const int rc = window ? desktop::Run(*e, opt, std::move(window)) : desktop::Run(*e, opt);
    e.reset();
    std::printf("peak_kib %ld\n", PeakKib());
    if (dataDir) {
        std::error_code ec;
        fs::remove_all(*dataDir, ec);
    }
    return rc;
}

bool NearRgb(uint32_t got, uint32_t want, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Whether the first frame's corner pixels are the first screen's: the splash's night sky
// (violet at the top, midnight blue at the bottom) or the demo screen's backdrop.
bool ShowsFirstScreen(const ChildResult& r, bool demo) {
    const auto at = r.out.find("first_frame ");
    if (at == std::string::npos) return false;
    char* end = nullptr;
    const auto top = static_cast<uint32_t>(std::strtoul(r.out.c_str() + at + 12, &end, 16));
    const auto bottom = static_cast<uint32_t>(std::strtoul(end, nullptr, 16));
    if (demo) return NearRgb(top, 0x22305A, 3) && NearRgb(bottom, 0x22305A, 3);
    return NearRgb(top, 0x2A1755, 10) && NearRgb(bottom, 0x36276E, 10);
}

}  // namespace

int main(int argc, char** argv) {
    std::string child;
    bool demo = false;
    double from = 1, until = 4;  // the CPU probe's window, seconds after the first frame
    std::vector<int> sizes{100, 1000, 10000};
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--child=", 0) == 0) child = a.substr(8);
        else if (a == "--demo") demo = true;
        else if (a == "--from" && i + 1 < argc) from = std::atof(argv[++i]);
        else if (a == "--until" && i + 1 < argc) until = std::atof(argv[++i]);
        else if (a == "--objects" && i + 1 < argc) sizes = {std::max(1, std::atoi(argv[++i]))};
        else rest.push_back(argv[i]);
    }
    benchdisplay::PrepareWindowEnvironment();
    if (child == "busy") {
        // The 1080x1920 busy frame alone, in a process of its own (for driver settings
        // that must be in the environment before the GL driver loads).
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
        const auto t = TimeFrames(1080, 1920, 300, 300);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!t) return 1;
        std::printf("frame_ms %.4f\n", t->medianUs / 1000);
        return 0;
    }
    if (!child.empty()) return RunChild(child, demo, from, until);
    benchdisplay::EnsureDisplay(argc, argv, "window_bench");

    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_bench: cannot open the display: %s\n", SDL_GetError());
        return 1;
    }
    int bargc = static_cast<int>(rest.size());
    benchmark::Initialize(&bargc, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nwindow frame, 300 turning sprites + 50 texts, drawn and presented (budget %.1f ms, target <= 25%%)\n",
                kBudgetMs);
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        const auto t = TimeFrames(w, h, 300, 300);
        if (!t) {
            std::fprintf(stderr, "window_bench: no %dx%d window: %s\n", w, h, SDL_GetError());
            return 1;
        }
        std::printf("  %4dx%-4d  median %6.2f ms  p99 %6.2f ms  = %5.1f%% of the budget   CPU %6.2f ms a frame\n", w, h,
                    t->medianUs / 1000, t->p99Us / 1000, 100 * t->medianUs / 1000 / kBudgetMs, t->cpuMs);
        // For scripts/bench.sh: value, baseline, ratio, target.
        std::printf("BENCH figure=busy_window_frame_%dx%d_share_of_budget value=%.4g unit=ms baseline=%.4g ratio=%.4g "
                    "target=ratio<=0.25\n",
                    w, h, t->medianUs / 1000, kBudgetMs, t->medianUs / 1000 / kBudgetMs);
    }
    PrintLoad();
    if (const auto floor = TimeFrames(1080, 1920, 0, 0, 0)) {
        std::printf("what bounds the 1080x1920 frame:\n");
        std::printf("  cleared and presented only (no sprites, no texts)   median %6.2f ms = %5.1f%% of the budget\n",
                    floor->medianUs / 1000, 100 * floor->medianUs / 1000 / kBudgetMs);
        std::printf("BENCH figure=window_clear_present_1080x1920_share_of_budget value=%.4g unit=ms baseline=%.4g "
                    "ratio=%.4g target=none\n",
                    floor->medianUs / 1000, kBudgetMs, floor->medianUs / 1000 / kBudgetMs);
    }
    {
        const fs::path self = fs::read_symlink("/proc/self/exe");
        const char* had = std::getenv("LP_PERF");
        const std::string kept = had ? had : "";
        setenv("LP_PERF", "no_shade", 1);
        const ChildResult r = Spawn({self.string(), "--child=busy"});
        if (had) setenv("LP_PERF", kept.c_str(), 1);
        else unsetenv("LP_PERF");
        if (const auto ms = r.Value("frame_ms"); r.ok && ms) {
            std::printf("  the busy frame, fragment shading off (LP_PERF=no_shade) median %6.2f ms = %5.1f%% of the budget\n",
                        *ms, 100 * *ms / kBudgetMs);
            std::printf("BENCH figure=busy_window_frame_1080x1920_unshaded_share_of_budget value=%.4g unit=ms "
                        "baseline=%.4g ratio=%.4g target=none\n",
                        *ms, kBudgetMs, *ms / kBudgetMs);
        }
    }
    std::printf("cost curve at 1080x1920, N turning sprites + 50 texts\n");
    for (int n : sizes) {
        const auto t = TimeFrames(1080, 1920, n, n);
        if (!t) return 1;
        std::printf("  %6d sprites  median %8.2f ms  = %6.1f%% of the budget\n", n, t->medianUs / 1000,
                    100 * t->medianUs / 1000 / kBudgetMs);
    }
    if (const auto t = TimeFrames(1080, 1920, 300, 30))
        std::printf("1080x1920, 30 of the 300 sprites turning (the rest still): median %.2f ms = %.1f%% of the budget\n",
                    t->medianUs / 1000, 100 * t->medianUs / 1000 / kBudgetMs);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    const fs::path self = fs::read_symlink("/proc/self/exe");
    const std::string floor = (self.parent_path() / "start_floor").string();
    std::vector<double> floorMs, hostMs, floorRss, hostRss;
    auto childArgs = [&](const char* mode) {
        std::vector<std::string> a{self.string(), mode};
        if (demo) a.push_back("--demo");
        return a;
    };
    bool allFirst = true;
    for (int i = 0; i < 7; ++i) {
        ChildResult f = Spawn({floor});
        ChildResult h = Spawn(childArgs("--child=start"));
        if (!f.ok || !h.ok || f.startMs <= 0 || h.startMs <= 0) {
            std::fprintf(stderr, "window_bench: a start run failed (floor %s, host %s)\n", f.ok ? "ok" : "failed",
                         h.ok ? "ok" : "failed");
            return 1;
        }
        allFirst = allFirst && ShowsFirstScreen(h, demo);
        floorMs.push_back(f.startMs);
        hostMs.push_back(h.startMs);
        floorRss.push_back(PeakMiB(f));
        hostRss.push_back(PeakMiB(h));
    }
    const char* screen = demo ? "the demo start screen" : "the splash";
    const double fMs = Median(floorMs), hMs = Median(hostMs), fRss = Median(floorRss), hRss = Median(hostRss);
    std::printf("\nstart to the first presented frame, median of 7 (target <= 1.3x)\n");
    std::printf("  floor %7.1f ms   host %7.1f ms   ratio %.2fx   first frame shows %s: %s\n", fMs, hMs, hMs / fMs,
                screen, allFirst ? "yes, every run" : "NO");
    std::printf("peak memory on the first screen (target <= floor + 60 MiB)\n");
    std::printf("  floor %7.1f MiB  host %7.1f MiB  floor + %.1f MiB\n", fRss, hRss, hRss - fRss);
    std::printf("BENCH figure=start_to_first_splash_frame value=%.4g unit=ms baseline=%.4g ratio=%.4g target=ratio<=1.3\n", hMs,
                fMs, hMs / fMs);
    std::printf("BENCH figure=peak_memory_first_screen value=%.4g unit=MiB baseline=%.4g ratio=%.4g target=excess<=60\n", hRss,
                fRss, hRss / fRss);

    // CPU shares swing with the machine's load: floor and splash take turns, medians of three.
    auto share = [](const ChildResult& r) { return r.Value("cpu_share").value_or(-1); };
    std::vector<double> floorCpu, splashCpu;
    for (int i = 0; i < 3; ++i) {
        floorCpu.push_back(share(Spawn({floor, "--hold", "4"})));
        splashCpu.push_back(share(Spawn({self.string(), "--child=animate", "--from", "1", "--until", "4"})));
    }
    const double still = share(Spawn({self.string(), "--child=animate", "--demo"}));
    const double fCpu = Median(floorCpu), sCpu = Median(splashCpu);
    if (*std::min_element(floorCpu.begin(), floorCpu.end()) < 0 || *std::min_element(splashCpu.begin(), splashCpu.end()) < 0 ||
        still < 0) {
        std::fprintf(stderr, "window_bench: a CPU run failed\n");
        return 1;
    }
    std::printf("CPU while the splash animates, 540x960 at 60 fps, against the floor clearing and presenting every frame,\n"
                "median of 3 (target <= 2x)\n");
    std::printf("  floor %5.1f%%   splash (1-4 s: the logo comes in, the ring turns) %5.1f%% of one core   ratio %.2fx\n",
                100 * fCpu, 100 * sCpu, sCpu / fCpu);
    std::printf("CPU while a static screen is shown (target <= 3%% of a core)\n");
    std::printf("  %.2f%% of one core\n", 100 * still);
    std::printf("BENCH figure=splash_cpu value=%.4g unit=core baseline=%.4g ratio=%.4g target=ratio<=2\n", sCpu, fCpu,
                sCpu / fCpu);
    std::printf("BENCH figure=static_screen_cpu value=%.4g unit=core baseline=1 ratio=%.4g target=ratio<=0.03\n", still, still);
    return allFirst ? 0 : 1;
}
