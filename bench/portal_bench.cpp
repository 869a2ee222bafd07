// The play screen against its frame budget, with everything of it running: a finger held
// on the upper portal (its show routine), the bar sliding (the bar routine), the recharge
// clock, the figure-of-eight detectors tracking a moving finger, and one of every other
// quest detector.
//
//   headless  one engine frame plus the render walk into a recording renderer, as a share
//             of the 16.7 ms budget                                       target <= 2%
//   window    one window frame drawn and presented through the accelerated renderer
//             (Mesa's software GL under Xvfb) at 540 x 960 and 1080 x 1920, as a share of the budget
//                                                                         target <= 25%
// Each is printed beside an empty scene measured the same way in the same run.
//
// The window part needs a display: without DISPLAY the bench runs itself again under
// xvfb-run. Sound goes to SDL's dummy driver.
#include "bench/BenchDisplay.h"
#include "bench/BenchTiming.h"
#include "contracts/Dummies.h"
#include "hosts/desktop/FontBook.h"
#include "hosts/desktop/SceneDraw.h"
#include "hosts/desktop/SdlHandles.h"
#include "hosts/desktop/SdlRenderer.h"
#include "portal/Game.h"
#include "quests/AccelerometerInfo.h"
#include "quests/AplicationEventTask.h"
#include "quests/PortalChangeSpritesForTask.h"
#include "quests/ShakeDetection.h"
#include "quests/TaskManager.h"
#include "quests/Task_DisableElement.h"
#include "quests/WaitTask.h"
#include "scenes/Scenes.h"

#include "engine/core/Log.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SceneRenderer.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kBudgetMs = 1000.0 / 60;

// The play screen with the quest of the figure of eight current and every detector kind.
std::unique_ptr<engine::Engine> MakePlayScreen(bool empty) {
    auto e = std::make_unique<engine::Engine>();
    e->container().BindInstance<contracts::IAdsService>(std::make_shared<contracts::AdsDummy>());
    e->container().BindInstance<contracts::IAnalytics>(std::make_shared<contracts::AnalyticsDummy>());
    // The first quest solved: the figure of eight is current.
    e->prefs().SetInt(game::TaskManager::IsDoneSaveKeyPrefix + std::to_string(static_cast<int>(game::TaskType::Click_Elephant)), 1);
    e->RegisterScene("Boot", [](engine::Engine& en) { en.CreateObject("TaskManager").AddComponent<game::TaskManager>(); });
    e->RegisterScene("Empty", [](engine::Engine& en) { en.CreateObject("Nothing"); });
    scenes::RegisterScenes(*e);
    e->LoadSceneNow("Boot");
    if (empty) {
        e->LoadSceneNow("Empty");
        return e;
    }
    e->LoadSceneNow("Game");
    {
        engine::Engine::BuildScope scope(*e);
        auto& extra = e->CreateObject("Detectors");
        extra.AddComponent<game::WaitTask>();
        extra.AddComponent<game::AccelerometerInfo>().TaskType = game::TaskType::Trigger_Tutor;
        extra.AddComponent<game::ShakeDetection>().TaskType = game::TaskType::Trigger_Tutor;
        extra.AddComponent<game::Task_DisableElement>().TaskElement = e->CreateObject("Hidden");
        extra.AddComponent<game::PortalChangeSpritesForTask>().TaskType = game::TaskType::Trigger_Tutor;
        extra.AddComponent<game::AplicationEventTask>().EventType = game::TaskAplicationEventType::Hide;
    }
    for (int i = 0; i < 3; ++i) e->Frame(kFrame);
    game::Game::instance->OnClick_UpPortal_DOWN();
    e->input().PointerDown({540, 300});
    return e;
}

// One frame of play: the finger circles around the portals; every second the bar turns.
struct Player {
    engine::Engine& e;
    int frame = 0;
    void Step() {
        const float a = static_cast<float>(frame) * 0.05f;
        e.input().PointerMove({540 + 300 * std::cos(a), 960 + 600 * std::sin(a)});
        if (frame % 60 == 0)
            if (auto* g = game::Game::instance.get()) g->OnClick_LeftBar(false);
        e.Frame(kFrame);
        ++frame;
    }
};

void BM_HeadlessPlayFrame(benchmark::State& state) {
    auto e = MakePlayScreen(false);
    engine::RecordingRenderer rec;
    e->SetRenderHook([&] { engine::RenderScene(*e, rec); });
    Player p{*e};
    for (auto _ : state) p.Step();
    state.counters["calls"] = static_cast<double>(rec.calls().size());
}
BENCHMARK(BM_HeadlessPlayFrame)->Unit(benchmark::kMicrosecond);

benchtiming::Timing TimeHeadless(bool empty, int frames) {
    auto e = MakePlayScreen(empty);
    engine::RecordingRenderer rec;
    e->SetRenderHook([&] { engine::RenderScene(*e, rec); });
    Player p{*e};
    return benchtiming::PerCall(frames, [&](int) { p.Step(); });
}

// ------------------------------------------------------------ the window frame

struct WindowRig {
    desktop::WindowPtr window;
    desktop::RendererPtr sdl;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<desktop::SdlRenderer> renderer;
    std::unique_ptr<Player> player;

    WindowRig(bool empty, int w, int h) {
        window.reset(SDL_CreateWindow("Portal Riddles", 0, 0, w, h, SDL_WINDOW_SHOWN));
        if (!window) return;
        sdl.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED));  // no vsync: time the work
        if (!sdl) return;
        engine = MakePlayScreen(empty);
        desktop::InstallFonts(*engine);
        renderer = std::make_unique<desktop::SdlRenderer>(sdl.get(), desktop::FontsOf(*engine),
                                                          desktop::ScenePictures(*engine));
        engine->SetRenderHook([this] { desktop::DrawScene(*engine, *renderer); });
        player = std::make_unique<Player>(Player{*engine});
        for (int i = 0; i < 5; ++i) Frame();  // textures made, caches warm
    }
    ~WindowRig() {
        if (engine) engine->SetRenderHook(nullptr);
        renderer.reset();
        player.reset();
        engine.reset();
    }
    bool ok() const { return renderer != nullptr; }
    void Frame() {
        SDL_PumpEvents();
        player->Step();
        SDL_RenderPresent(sdl.get());
    }
};

void Line(const char* what, const benchtiming::Timing& t, const benchtiming::Timing& floor, const char* target) {
    std::printf("  %-20s median %.3f ms  p99 %.3f ms  budget share %.2f%%  (empty scene %.3f ms, %.1fx)  %s\n", what,
                t.medianUs / 1000, t.p99Us / 1000, 100 * t.medianUs / 1000 / kBudgetMs, floor.medianUs / 1000,
                floor.medianUs > 0 ? t.medianUs / floor.medianUs : 0.0, target);
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEnabled(false);
    benchdisplay::PrepareWindowEnvironment();
    benchdisplay::EnsureDisplay(argc, argv, "portal_bench");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nplay screen, 2000 frames each\n");
    const auto headless = TimeHeadless(false, 2000);
    Line("headless frame", headless, TimeHeadless(true, 2000), "(target <= 2%)");
    // Lines for scripts/bench.sh: a frame against the 16.7 ms budget.
    std::printf("BENCH figure=play_screen_headless_frame_share_of_budget value=%.4g unit=ms baseline=%.4g ratio=%.4g "
                "target=ratio<=0.02\n",
                headless.medianUs / 1000, kBudgetMs, headless.medianUs / 1000 / kBudgetMs);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::printf("  window frame: no video (%s)\n", SDL_GetError());
        return 0;
    }
    for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        benchtiming::Timing window, floor;
        {
            WindowRig rig(false, w, h);
            if (!rig.ok()) {
                std::printf("  window frame: no window (%s)\n", SDL_GetError());
                return 0;
            }
            window = benchtiming::PerCall(300, [&](int) { rig.Frame(); });
        }
        {
            WindowRig rig(true, w, h);
            if (rig.ok()) floor = benchtiming::PerCall(300, [&](int) { rig.Frame(); });
        }
        const std::string what = "window " + std::to_string(w) + "x" + std::to_string(h);
        Line(what.c_str(), window, floor, "(target <= 25%)");
        std::printf("BENCH figure=play_screen_window_%dx%d_share_of_budget value=%.4g unit=ms baseline=%.4g ratio=%.4g "
                    "target=ratio<=0.25\n",
                    w, h, window.medianUs / 1000, kBudgetMs, window.medianUs / 1000 / kBudgetMs);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
