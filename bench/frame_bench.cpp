// Cost of one engine frame against the 16.7 ms budget of 60 fps.
//
//   frame         Engine::Frame of a 500-object UI scene: each object has a component with an
//                 Update and a running routine (for (;;) co_await NextFrame();), an Image, and
//                 every fifth a Text
//   render        RenderScene of that scene into a RecordingRenderer
//   frame+render  both, as a host runs them
//
// Google Benchmark prints the headline numbers; a plain timing loop then prints median and
// p99 and the share of the frame budget (target: 2% or less).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kObjects = 500;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kBudgetMs = 1000.0 / 60.0;

class Ticker : public engine::Component {
public:
    void Start() override { StartCoroutine(Tick()); }
    void Update() override { ++updates; }
    engine::Routine Tick() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
    long updates = 0, ticks = 0;
};

std::unique_ptr<engine::Engine> MakeScene() {
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    auto e = std::make_unique<engine::Engine>();
    e->Get<engine::EventSystem>();
    auto& canvas = e->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    for (int i = 0; i < kObjects; ++i) {
        auto& o = e->CreateObject("Item" + std::to_string(i), &canvas);
        o.AddComponent<engine::RectTransform>().SetRect(static_cast<float>((i % 10) * 108), static_cast<float>((i / 10) * 38), 100, 34);
        o.AddComponent<engine::Image>().color = engine::Color::Rgb(0x3366cc);
        if (i % 5 == 0) o.AddComponent<engine::Text>().text = "Riddle <b>" + std::to_string(i) + "</b>";
        o.AddComponent<Ticker>();
    }
    e->Frame(kFrame);  // Start, routines begin
    return e;
}

void BM_Frame(benchmark::State& state) {
    auto e = MakeScene();
    for (auto _ : state) e->Frame(kFrame);
    state.counters["objects"] = kObjects;
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_Render(benchmark::State& state) {
    auto e = MakeScene();
    engine::RecordingRenderer rec;
    for (auto _ : state) {
        engine::RenderScene(*e, rec);
        benchmark::DoNotOptimize(rec.calls().size());
    }
    state.counters["calls"] = static_cast<double>(rec.calls().size());
}
BENCHMARK(BM_Render)->Unit(benchmark::kMicrosecond);

void BM_FrameAndRender(benchmark::State& state) {
    auto e = MakeScene();
    engine::RecordingRenderer rec;
    e->SetRenderHook([&] { engine::RenderScene(*e, rec); });
    for (auto _ : state) e->Frame(kFrame);
}
BENCHMARK(BM_FrameAndRender)->Unit(benchmark::kMicrosecond);

struct Stats {
    double median, p99;
};

Stats Time(const std::function<void()>& step, int runs) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

void Report() {
    auto e = MakeScene();
    engine::RecordingRenderer rec;
    const Stats frame = Time([&] { e->Frame(kFrame); }, 2000);
    const Stats render = Time([&] { engine::RenderScene(*e, rec); }, 2000);
    e->SetRenderHook([&] { engine::RenderScene(*e, rec); });
    const Stats both = Time([&] { e->Frame(kFrame); }, 2000);
    std::printf("\n%d objects, %d timed runs each (ms)\n", kObjects, 2000);
    std::printf("  %-14s median %.3f  p99 %.3f  budget share %.2f%%\n", "frame", frame.median, frame.p99,
                100 * frame.median / kBudgetMs);
    std::printf("  %-14s median %.3f  p99 %.3f  budget share %.2f%%\n", "render", render.median, render.p99,
                100 * render.median / kBudgetMs);
    std::printf("  %-14s median %.3f  p99 %.3f  budget share %.2f%% (target <= 2%%)\n", "frame+render", both.median,
                both.p99, 100 * both.median / kBudgetMs);
    // One line for scripts/bench.sh: value, its baseline, their ratio and the target.
    std::printf("BENCH figure=frame_500_objects_share_of_budget value=%.4g unit=ms baseline=%.4g ratio=%.4g target=ratio<=0.02\n",
                both.median, kBudgetMs, both.median / kBudgetMs);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Report();
    return 0;
}
