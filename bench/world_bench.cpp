// Moves and phases of the tile world on the real scene, with a count of heap allocations:
// in steady state a move and its phase make none. Time is given as a ratio to two idle frames.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "bench/support/CountingAllocator.h"
#include "content/Templates.h"
#include "content/World.h"
#include "core/Directions.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "host/engine/Engine.h"
#include "run/GameFlowManager.h"
#include "world/TileManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Scene {
    engine::Engine e;
    world::TileManager* grid = nullptr;
    Scene() {
        core::EventManager::RemoveAllListeners();
        e.random().Seed(7);
        const content::Templates& lib = content::TemplatesFor(e);
        e.CreateObject("GameFlowManager").AddComponent<run::GameFlowManager>();
        grid = content::BuildGameWorld(e, lib).tileManager;
        e.Frame(kFrame);
        grid->InitialSpawn();
        e.Frame(kFrame);
    }
    ~Scene() { core::EventManager::RemoveAllListeners(); }
    void Move() {
        static constexpr engine::Vec2 kMoves[] = {core::Directions::up, core::Directions::down,
                                                  core::Directions::left, core::Directions::right};
        grid->SpawnTile(kMoves[e.random().Range(0, 4)]);
        e.Frame(kFrame);
        core::EventManager::Broadcast(core::Events::NewPhaseEvent);
        e.Frame(kFrame);
    }
};

double SecondsPer(int rounds, auto&& work) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// A move with its phase, against the two frames it spans with nothing happening.
void MoveAndPhase(benchmark::State& state) {
    Scene s;
    for (int i = 0; i < 50; ++i) s.Move();  // warm: every vector at its working size
    long long before = static_cast<long long>(bench::Allocations());
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) s.Move();
    double perMove =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
        double(state.iterations());
    long long allocations = static_cast<long long>(bench::Allocations()) - before;
    double idle = SecondsPer(2000, [&] {
        s.e.Frame(kFrame);
        s.e.Frame(kFrame);
    });
    state.counters["allocations/move"] = double(allocations) / double(state.iterations());
    state.counters["x_idle_frames"] = perMove / idle;
}
BENCHMARK(MoveAndPhase);

}  // namespace

BENCHMARK_MAIN();
