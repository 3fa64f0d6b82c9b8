// A steady frame of play makes no heap allocation: the bot plays the real game scene headless
// (and drawn into the headless renderer, as a screen would draw it) and every frame inside a run,
// with nothing saved, no quest notice and no pause in it, is counted. This program replaces the
// global operator new to count, so it is its own test program.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "bench/support/CountingAllocator.h"
#include "bench/support/PlayedGame.h"
#include "bench/support/RunEvents.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/SceneDrawer.h"
#include "player/Player.h"
#include "run/AutoplayBot.h"
#include "run/GameFlowManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Counted {
    std::uint64_t steadyFrames = 0, allocations = 0, allocatingFrames = 0, runs = 0;
};

Counted PlaySteadyFrames(std::uint64_t seed, bool drawn, int frames) {
    bench::PlayedGame g(seed);
    render::HeadlessRenderer renderer;
    std::unique_ptr<render::SceneDrawer> drawer;
    if (drawn) drawer = std::make_unique<render::SceneDrawer>(g.e, renderer);
    run::AutoplayBot::Settings settings;
    settings.seed = seed;
    settings.phases = UINT64_MAX;
    settings.mistakePercent = 12;  // short runs: restarts and fresh scenes come into the count
    run::AutoplayBot bot(g.e, settings);
    // Pools, buffers and labels reach their working size in the first runs.
    while (bot.phases() < 600) {
        bot.BeforeFrame();
        g.e.Frame(kFrame);
    }
    auto inPlay = [&g]() -> run::GameFlowManager* {
        auto* flow = g.e.Find<run::GameFlowManager>();
        auto* p = g.e.Find<player::Player>();
        if (!flow || !p || flow->isEnded() || flow->isOfferOpen()) return nullptr;
        return p->canHandleInput && !p->isDead ? flow : nullptr;
    };
    // Each allocation of a frame in a run is traced to where it was made, named on a failure.
    enum { kThisFrame, kSteady, kOther };
    bench::AllocationSites& sites = bench::AllocationSites::Shared();
    Counted c;
    for (int i = 0; i < frames; ++i) {
        bot.BeforeFrame();
        run::GameFlowManager* before = inPlay();
        const std::uint64_t events = bench::RunEvents(g.e);
        const bool pausedBefore = g.e.time().scale() == 0.f;
        const std::uint64_t mark = bench::ThreadAllocations();
        if (before) sites.Start(kThisFrame);
        g.e.Frame(kFrame);
        sites.Stop();
        const std::uint64_t made = bench::ThreadAllocations() - mark;
        const bool steady = before && inPlay() == before && bench::RunEvents(g.e) == events &&
                            !pausedBefore && g.e.time().scale() != 0.f;
        if (made) sites.Relabel(kThisFrame, steady ? kSteady : kOther);
        if (!steady) continue;
        ++c.steadyFrames;
        c.allocations += made;
        if (made) ++c.allocatingFrames;
    }
    c.runs = bot.runs().size();
    if (c.allocations) sites.Print(stdout, kSteady, 8, "steady frames");
    return c;
}

TEST(SteadyPlayAllocations, NoneInAFrameOfPlay) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer build gives timed sequences' frames to the heap, to see each "
                    "one's lifetime; the other builds count";
#endif
    struct Case {
        std::uint64_t seed;
        bool drawn;
    };
    for (const Case& k : {Case{11, false}, Case{5, true}}) {
        SCOPED_TRACE("seed " + std::to_string(k.seed) + (k.drawn ? ", drawn" : ", headless"));
        const Counted c = PlaySteadyFrames(k.seed, k.drawn, 12000);
        // Enough of play to mean something: several runs, most frames steady.
        ASSERT_GT(c.steadyFrames, 4000u);
        ASSERT_GT(c.runs, 4u);
        EXPECT_EQ(c.allocations, 0u)
            << c.allocatingFrames << " of " << c.steadyFrames << " steady frames allocated";
    }
}

}  // namespace
