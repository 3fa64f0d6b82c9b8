// Handing out a tile's worth of hazards and running them, on the real scene, with a count of
// heap allocations: in steady state neither makes any. Times are ratios to an idle frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "content/Hazards.h"
#include "content/Spawning.h"
#include "content/Templates.h"
#include "content/World.h"
#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "world/TileManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Everything the obstacle sets place on a tile's sides and corners, but the arrow: its hand-out
// writes its target to the log, as the design asks.
constexpr std::string_view kPlaced[] = {
    content::names::kThorns,    content::names::kMushroom,     content::names::kStone,
    content::names::kSnare,     content::names::kBush,         content::names::kBurr,
    content::names::kClaw,      content::names::kSpikes,       content::names::kWalker,
    content::names::kWasp,      content::names::kSpider,       content::names::kThornHedge,
    content::names::kStarTrail, content::names::kBaitedThorns, content::names::kToadstoolPatch,
    content::names::kStar,      content::names::kStaticStar,
};
constexpr engine::Vec2 kPoints[] = {{0.f, 1.5f},  {0.f, -1.5f},  {1.5f, 0.f},   {-1.5f, 0.f},
                                    {1.5f, 1.5f}, {-1.5f, 1.5f}, {1.5f, -1.5f}, {-1.5f, -1.5f}};

struct Scene {
    engine::Engine e;
    core::PoolManager* pool = nullptr;
    std::vector<engine::SceneObject*> templates;
    std::vector<engine::SceneObject*> placed;
    size_t next = 0;

    Scene() {
        core::EventManager::RemoveAllListeners();
        e.random().Seed(7);
        const content::Templates& lib = content::TemplatesFor(e);
        content::GameWorld world = content::BuildGameWorld(e, lib);
        pool = world.pool;
        content::AddSpawnStock(*pool, lib);
        e.Frame(kFrame);
        world.tileManager->InitialSpawn();
        e.Frame(kFrame);
        for (std::string_view name : kPlaced) templates.push_back(lib.Find(name));
        placed.reserve(std::size(kPoints));
    }
    ~Scene() { core::EventManager::RemoveAllListeners(); }

    // One tile filled, a frame of it, and everything given back.
    void Fill() {
        for (engine::Vec2 at : kPoints) {
            placed.push_back(pool->Spawn(*templates[next], at));
            if (!placed.back()) std::abort();  // a benchmark of nothing handed out is no figure
            next = (next + 1) % templates.size();
        }
        e.Frame(kFrame);
        for (engine::SceneObject* o : placed)
            if (o) pool->DestroySpawned(*o);
        placed.clear();
    }
};

double SecondsPer(int rounds, auto&& work) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void FillATile(benchmark::State& state) {
    Scene s;
    for (int i = 0; i < 200; ++i) s.Fill();  // every stock copy handed out at least once
    const auto before = bench::Allocations();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) s.Fill();
    const double perFill =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    const auto allocations = bench::Allocations() - before;
    const double idle = SecondsPer(2000, [&] { s.e.Frame(kFrame); });
    state.counters["allocations/fill"] = double(allocations) / double(state.iterations());
    state.counters["x_idle_frame"] = perFill / idle;
}
BENCHMARK(FillATile);

// A frame with a tile full of moving hazards: walkers, circlers, spirals and spinning burrs.
void FrameOfMovingHazards(benchmark::State& state) {
    Scene s;
    const content::Templates& lib = content::TemplatesFor(s.e);
    const std::string_view movers[] = {content::names::kWalker, content::names::kWasp,
                                       content::names::kSpider, content::names::kBurr};
    size_t k = 0;
    for (engine::Vec2 at : kPoints)
        if (!s.pool->Spawn(*lib.Find(movers[k++ % std::size(movers)]), at))
            state.SkipWithError("no stock");
    for (int i = 0; i < 120; ++i) s.e.Frame(kFrame);
    const auto before = bench::Allocations();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) s.e.Frame(kFrame);
    const double perFrame =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    const auto allocations = bench::Allocations() - before;
    Scene idleScene;
    const double idle = SecondsPer(2000, [&] { idleScene.e.Frame(kFrame); });
    state.counters["allocations/frame"] = double(allocations) / double(state.iterations());
    state.counters["x_idle_frame"] = perFrame / idle;
}
BENCHMARK(FrameOfMovingHazards);

}  // namespace

BENCHMARK_MAIN();
