// What the pool's stock costs a frame. The game scene makes every object a run may place once,
// at its start, and keeps the copies inactive until they are handed out: about 3,400
// components of which some 230 are live. A frame must not pay for the ones that sit inactive.
// The same seed and the same bot play the same frames twice: once with the full stock, once
// with the copies that these frames never hand out taken away after the stock is made. Both
// must play alike (same fingerprint at the end); `stock_vs_none` is the ratio of their frame
// times (target: at most 1.2). Times are the thread's processor time, the best of a few tries.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/support/PlayedGame.h"
#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/platform/HeadlessRunner.h"
#include "run/AutoplayBot.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUp = 300;
constexpr int kMeasured = 1200;

using bench::CpuSeconds;

struct Played {
    double frameSeconds = 0;
    std::uint64_t fingerprint = 0;
    std::size_t stock = 0;  // pooled copies when the measured frames began
    bool oneRun = true;     // no scene load in the measured frames (a new run restocks)
};

// Plays kWarmUp + kMeasured frames. `used` marks, by child index of the pool, every copy that
// was out at some frame; with `removeUnused` the copies not marked go right after the stock
// is made, before any is handed out.
Played Play(std::vector<bool>& used, bool removeUnused) {
    bench::PlayedGame g(11);
    run::AutoplayBot::Settings settings;
    settings.seed = 11;
    settings.phases = UINT64_MAX;
    run::AutoplayBot bot(g.e, settings);
    auto pool = [&g]() -> core::PoolManager* { return g.e.Find<core::PoolManager>(); };
    // The stock is made in the pool's first-frame step, the first tiles are laid just after.
    while (!pool() || !pool()->stockMade()) g.e.Frame(kFrame);
    engine::SceneObject& stock = pool()->object();
    const engine::Handle<engine::SceneObject> stockHandle = stock.handle();
    if (used.size() < stock.childCount()) used.resize(stock.childCount(), false);
    if (removeUnused) {
        std::vector<engine::Handle<engine::SceneObject>> doomed;
        for (std::size_t i = 0; i < stock.childCount(); ++i)
            if (!used[i] && !stock.child(i).activeSelf()) doomed.push_back(stock.child(i).handle());
        for (auto& h : doomed)
            if (engine::SceneObject* o = h.Get()) g.e.DestroyNow(*o);
    }
    auto mark = [&] {
        engine::SceneObject* s = stockHandle.Get();
        if (!s || removeUnused) return;
        for (std::size_t i = 0; i < s->childCount(); ++i)
            if (s->child(i).activeSelf()) used[i] = true;
    };
    Played out;
    for (int i = 0; i < kWarmUp; ++i) {
        bot.BeforeFrame();
        g.e.Frame(kFrame);
        mark();
    }
    out.stock = stock.childCount();
    double measured = 0;
    for (int i = 0; i < kMeasured; ++i) {
        bot.BeforeFrame();
        const double start = CpuSeconds();
        g.e.Frame(kFrame);
        measured += CpuSeconds() - start;
        mark();
    }
    out.frameSeconds = measured / kMeasured;
    out.oneRun = stockHandle.alive();
    out.fingerprint = platform::HeadlessRunner::Fingerprint(g.e);
    return out;
}

void StockBesideNone(benchmark::State& state) {
    std::vector<bool> used;
    Played full, none;
    for (auto _ : state) {
        Played a = Play(used, false);
        Played b = Play(used, true);
        if (full.frameSeconds == 0 || a.frameSeconds < full.frameSeconds) full = a;
        if (none.frameSeconds == 0 || b.frameSeconds < none.frameSeconds) none = b;
    }
    const bool same = full.fingerprint == none.fingerprint;
    if (!same) state.SkipWithError("the two plays differ: the figure compares unlike frames");
    if (!full.oneRun) state.SkipWithError("a run ended in the measured frames: pick more play");
    state.counters["stock_vs_none"] = full.frameSeconds / none.frameSeconds;
    state.counters["full_frame_us"] = full.frameSeconds * 1e6;
    state.counters["none_frame_us"] = none.frameSeconds * 1e6;
    std::printf(
        "frame with the full stock (%zu copies) %.2f us, with the unused ones removed (%zu) %.2f "
        "us: ratio %.2f (target at most 1.2); same play: %s\n",
        full.stock, full.frameSeconds * 1e6, none.stock, none.frameSeconds * 1e6,
        full.frameSeconds / none.frameSeconds, same ? "yes" : "NO");
}

}  // namespace

BENCHMARK(StockBesideNone)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
