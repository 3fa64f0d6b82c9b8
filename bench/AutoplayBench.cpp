// The autoplay bot playing the real game headless: phases per second, and heap allocations
// per phase while a run is being played (steady state: target 0; saves, quest notices and
// popups, events of a run, are counted apart). The time of a phase is also
// given as a ratio to an idle frame of the same scene, measured in the same run. Times are the
// thread's processor time. The second figure draws every frame too, into the headless renderer
// (the world in drawing order, the interface), as the game does on a screen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/support/CountingAllocator.h"
#include "bench/support/PlayedGame.h"
#include "bench/support/RunEvents.h"
#include "content/GameScene.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/SceneDrawer.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/AutoplayBot.h"
#include "run/GameFlowManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

using bench::CpuSeconds;

// The played game, drawn every frame into the headless renderer when asked.
struct Game : bench::PlayedGame {
    render::HeadlessRenderer renderer;
    std::unique_ptr<render::SceneDrawer> drawer;
    Game(uint64_t seed, bool drawn) : PlayedGame(seed) {
        if (drawn) drawer = std::make_unique<render::SceneDrawer>(e, renderer);
    }
};

void AutoplayPhases(benchmark::State& state, bool drawn) {
    Game g(11, drawn);
    run::AutoplayBot::Settings settings;
    settings.seed = 11;
    settings.phases = UINT64_MAX;
    run::AutoplayBot bot(g.e, settings);
    // Warm up: a few runs, so pools, buffers and recycled frames are at their working size.
    while (bot.phases() < 600) {
        bot.BeforeFrame();
        g.e.Frame(kFrame);
    }
    // A run is in play from its first fill to its end, with the character alive and no popup
    // or dialog pausing it (those make their rows and lines: an event, counted apart).
    auto inPlay = [&g]() -> run::GameFlowManager* {
        auto* flow = g.e.Find<run::GameFlowManager>();
        auto* p = g.e.Find<player::Player>();
        if (!flow || !p || flow->isEnded() || flow->isOfferOpen()) return nullptr;
        return p->canHandleInput && !p->isDead ? flow : nullptr;
    };
    // LEAFHOP_ALLOC_SITES=1: where the steady frames' allocations come from, printed at the end
    // (slower: each allocation's stack is read).
    const bool sites = std::getenv("LEAFHOP_ALLOC_SITES") != nullptr;
    enum Stretch { kFrameNow, kSteady, kOther };
    uint64_t frames = 0, steadyPhases = 0, steadyAllocations = 0;
    uint64_t eventFrames = 0, eventAllocations = 0, pausedFrames = 0, pausedAllocations = 0;
    const uint64_t phasesBefore = bot.phases();
    const double start = CpuSeconds();
    for (auto _ : state) {
        bot.BeforeFrame();
        run::GameFlowManager* before = inPlay();
        const int score = before ? before->score : 0;
        const uint64_t eventsBefore = bench::RunEvents(g.e);
        const bool pausedBefore = g.e.time().scale() == 0.f;
        const uint64_t allocations = bench::Allocations();
        if (sites) bench::AllocationSites::Shared().Start(kFrameNow);
        g.e.Frame(kFrame);
        if (sites) bench::AllocationSites::Shared().Stop();
        const uint64_t made = bench::Allocations() - allocations;
        ++frames;
        // Steady state: frames inside one run, with no scene load, no run end, no save, no quest
        // notice and no pause in them.
        const bool inRun = before && inPlay() == before;
        const bool event = bench::RunEvents(g.e) != eventsBefore;
        const bool paused = pausedBefore || g.e.time().scale() == 0.f;
        const bool steady = inRun && !event && !paused;
        if (steady) {
            steadyAllocations += made;
            steadyPhases += static_cast<uint64_t>(before->score - score);
        } else if (inRun && event) {
            ++eventFrames;
            eventAllocations += made;
        } else if (inRun) {
            ++pausedFrames;
            pausedAllocations += made;
        }
        if (sites && made)
            bench::AllocationSites::Shared().Relabel(kFrameNow, steady ? kSteady : kOther);
    }
    if (sites)
        bench::AllocationSites::Shared().Print(
            stdout, kSteady, 20, drawn ? "drawn, steady frames" : "headless, steady frames");
    const uint64_t phases = bot.phases() - phasesBefore;
    const double playedFrame = (CpuSeconds() - start) / static_cast<double>(frames);
    // The baseline, in the same run: a frame of the same scene with nobody playing.
    Game idle(11, drawn);
    for (int i = 0; i < 120; ++i) idle.e.Frame(kFrame);
    const double idleStart = CpuSeconds();
    for (int i = 0; i < 20000; ++i) idle.e.Frame(kFrame);
    const double idleFrame = (CpuSeconds() - idleStart) / 20000.0;
    state.counters["played_frame_vs_idle"] = playedFrame / idleFrame;
    const double seconds = playedFrame * static_cast<double>(frames);
    state.counters["phases_per_second"] = phases / seconds;
    // Frames a second over the 60 a screen shows: how much faster than real time it plays.
    state.counters["x_real_time"] = 1.0 / (playedFrame * 60.0);
    state.counters["frames_per_phase"] = phases ? double(frames) / double(phases) : 0.0;
    state.counters["allocs_per_phase"] =
        steadyPhases ? double(steadyAllocations) / double(steadyPhases) : 0.0;
    state.counters["runs"] = static_cast<double>(bot.runs().size());
    // Events inside a run, beside the steady figure: frames that saved (a goal or a quest
    // reached, a purchase) or showed a quest's notice, and frames a popup or dialog paused.
    state.counters["allocs_per_event_frame"] =
        eventFrames ? double(eventAllocations) / double(eventFrames) : 0.0;
    state.counters["event_frames"] = static_cast<double>(eventFrames);
    state.counters["allocs_per_paused_frame"] =
        pausedFrames ? double(pausedAllocations) / double(pausedFrames) : 0.0;
}

}  // namespace

BENCHMARK_CAPTURE(AutoplayPhases, Headless, false)->Iterations(200000);
BENCHMARK_CAPTURE(AutoplayPhases, Drawn, true)->Iterations(200000);
BENCHMARK_MAIN();
