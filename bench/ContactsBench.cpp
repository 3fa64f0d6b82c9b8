// How finding contacts scales. Movers with circle and box shapes wander in a square, their
// contacts beginning and ending as they pass; each figure is the mean time of a frame of one
// physics step (the movers, then the contacts found and told), beside the same for 300 movers
// in the same run.
//  - constant density: 10x the movers on 10x the area; target at most 12x the time;
//  - dense: 10x the movers on the same area. Every mover then touches 10x as many others, so
//    the pairs found grow 100x whatever finds them: the figure to watch is the time per pair
//    found plus mover, which must not grow faster than log n.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "bench/support/PlayedGame.h"
#include "host/engine/Engine.h"

namespace {

constexpr double kFrame = 0.02;  // one physics step a frame
constexpr float kSmallSide = 16.f;  // 300 movers on 16 x 16: each touches one or two others

class Roamer : public engine::ComponentOf<Roamer> {
  public:
    float half = 4.f;

  protected:
    void Enabled() override { Pick(); }
    void PhysicsStep() override {
        const engine::Vec2 p = engine::MoveTowards(object().position().xy(), target_,
                                                   2.f * engine().time().physicsDelta());
        object().SetPosition({p.x, p.y, 0.f});
        if (p == target_) Pick();
    }

  private:
    void Pick() {
        engine::Random& r = engine().random();
        target_ = {r.Range(-half, half), r.Range(-half, half)};
    }
    engine::Vec2 target_;
};

struct Figure {
    double stepSeconds = 0;
    double pairs = 0;
};

Figure Measure(int movers, float side) {
    engine::Engine e;
    e.random().Seed(3);
    for (int i = 0; i < movers; ++i) {
        engine::SceneObject& o = e.CreateObject("Mover");
        const float h = side * 0.5f;
        o.SetPosition({e.random().Range(-h, h), e.random().Range(-h, h), 0.f});
        if (i % 3 == 0)
            o.AddComponent<engine::BoxShape>(engine::Vec2{0.5f, 0.5f});
        else
            o.AddComponent<engine::CircleShape>(0.25f);
        o.AddComponent<Roamer>().half = h;
    }
    for (int i = 0; i < 30; ++i) e.Frame(kFrame);
    Figure f;
    const int rounds = movers > 1000 ? 300 : 3000;
    const double start = bench::CpuSeconds();
    for (int r = 0; r < rounds; ++r) {
        e.Frame(kFrame);
        f.pairs += static_cast<double>(e.contacts().contactCount());
    }
    f.stepSeconds = (bench::CpuSeconds() - start) / rounds;
    f.pairs /= rounds;
    return f;
}

void ContactsScale(benchmark::State& state) {
    Figure base, sparse, dense;
    for (auto _ : state) {
        base = Measure(300, kSmallSide);
        sparse = Measure(3000, kSmallSide * std::sqrt(10.f));
        dense = Measure(3000, kSmallSide);
    }
    const double perBase = base.stepSeconds / (base.pairs + 300);
    const double perDense = dense.stepSeconds / (dense.pairs + 3000);
    state.counters["constant_density_x"] = sparse.stepSeconds / base.stepSeconds;
    state.counters["dense_x"] = dense.stepSeconds / base.stepSeconds;
    state.counters["dense_pairs_x"] = dense.pairs / base.pairs;
    state.counters["dense_per_item_x"] = perDense / perBase;
    std::printf(
        "frame, 300 movers %.1f us (%.0f pairs); 3000 at the same density %.1f us "
        "(%.1fx, target at most 12x); 3000 on the same area %.1f us (%.1fx, %.0f pairs: %.1fx "
        "the pairs; per pair and mover %.2fx, log n grows %.2fx)\n",
        base.stepSeconds * 1e6, base.pairs, sparse.stepSeconds * 1e6,
        sparse.stepSeconds / base.stepSeconds, dense.stepSeconds * 1e6,
        dense.stepSeconds / base.stepSeconds, dense.pairs, dense.pairs / base.pairs,
        perDense / perBase, std::log(3000.0) / std::log(300.0));
}

}  // namespace

BENCHMARK(ContactsScale)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
