// The cost of one frame of a scene of 300 active objects with movers and trigger shapes,
// beside the cost of an empty frame, measured in the same run.
#include <benchmark/benchmark.h>

#include "content/DemoScene.h"
#include "host/engine/Engine.h"

namespace {

void EmptyFrame(benchmark::State& state) {
    engine::Engine e;
    for (auto _ : state) e.Frame(1.0 / 60.0);
}

void Frame300Movers(benchmark::State& state) {
    engine::Engine e;
    e.random().Seed(1);
    content::AddWanderers(e, 300);
    for (int i = 0; i < 60; ++i) e.Frame(1.0 / 60.0);  // settle: first frames, contact set
    for (auto _ : state) e.Frame(1.0 / 60.0);
    state.counters["objects"] = 300;
}

}  // namespace

BENCHMARK(EmptyFrame);
BENCHMARK(Frame300Movers);
BENCHMARK_MAIN();
