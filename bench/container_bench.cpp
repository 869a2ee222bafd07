// Resolving a bound interface from the container, against a plain shared_ptr copy.
#include "engine/core/Container.h"

#include "bench/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {
struct IService {
    virtual ~IService() = default;
    virtual int Value() = 0;
};
struct Service : IService {
    int Value() override { return 1; }
};
// A second binding, so the container looks up IService among more than one entry.
struct IOther {
    virtual ~IOther() = default;
};
struct Other : IOther {};

// Built on the first call and then shared by BM_Resolve and main. Both fetch it before their timed
// loops, which keeps the binding and ResolveAll out of the figures.
engine::Container& Bound() {
    static engine::Container c = [] {
        engine::Container k;
        k.BindSingle<IService, Service>();
        k.BindSingle<IOther, Other>();
        k.ResolveAll();
        return k;
    }();
    return c;
}

void BM_Resolve(benchmark::State& state) {
    auto& c = Bound();
    for (auto _ : state) {
        auto s = c.Resolve<IService>();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Resolve);

void BM_SharedPtrCopy(benchmark::State& state) {
    // Held through the interface type, like the pointer asked of the container.
    auto p = std::static_pointer_cast<IService>(std::make_shared<Service>());
    for (auto _ : state) {
        auto s = p;
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SharedPtrCopy);

template <class F>
double NsPerOp(F&& f) {
    return benchtiming::NsPerOp(2'000'000, f);
}
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto& c = Bound();
    auto p = c.Resolve<IService>();
    // The returned temporary dies within the call, so its release is timed too, just as the copy
    // below includes the destruction of s.
    const double resolve = NsPerOp([&] { benchmark::DoNotOptimize(c.Resolve<IService>()); });
    // p keeps its own reference throughout, so a round only raises and lowers the count and never
    // frees the service.
    const double copy = NsPerOp([&] {
        auto s = p;
        benchmark::DoNotOptimize(s);
    });
    std::printf("resolve %.1f ns per call, %.1fx a shared_ptr copy (%.1f ns)\n", resolve, resolve / copy, copy);
    // One line for scripts/bench.sh (no target was set for this figure).
    std::printf("BENCH figure=container_resolve value=%.4g unit=ns baseline=%.4g ratio=%.4g target=none\n", resolve, copy,
                resolve / copy);
    return 0;
}
