// How finding contacts scales. Movers with circle and box shapes wander in a square, their
// contacts beginning and ending as they pass; each figure is the time of a frame of one
// physics step (the movers, then the contacts found and told), beside the same for 300 movers
// in the same run. A figure is the least mean over several blocks of frames: on a shared
// machine the other blocks measure the neighbours too.
//  - constant density: 10x the movers on 10x the area; target at most 12x the time;
//  - dense: 10x the movers on the same area. Every mover then touches 10x as many others, so
//    the pairs found grow 100x whatever finds them: the figure to watch is the time per pair
//    found plus mover, which must not grow faster than log n.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/support/CountingAllocator.h"
#include "bench/support/PlayedGame.h"
#include "host/engine/Engine.h"

namespace {

constexpr double kFrame = 0.02;     // one physics step a frame
constexpr float kSmallSide = 16.f;  // 300 movers on 16 x 16: each touches one or two others

// Goes straight at 2 units a second and bounces off the square's sides: from spots spread
// evenly the movers stay spread evenly, so 10x the movers on 10x the area is the same density
// all along (movers that head for random spots gather in the middle, the sooner the smaller
// the square).
class Roamer : public engine::ComponentOf<Roamer> {
  public:
    explicit Roamer(float half) : half_(half) {}

  protected:
    void Enabled() override {
        velocity_ = engine::Rotate({2.f, 0.f}, engine().random().Range(0.f, 360.f));
    }
    void PhysicsStep() override {
        engine::Vec2 p = object().position().xy() + velocity_ * engine().time().physicsDelta();
        Bounce(p.x, velocity_.x);
        Bounce(p.y, velocity_.y);
        object().SetPosition({p.x, p.y, 0.f});
    }

  private:
    void Bounce(float& at, float& speed) const {
        if (at > half_) {
            at = 2.f * half_ - at;
            speed = -speed;
        } else if (at < -half_) {
            at = -2.f * half_ - at;
            speed = -speed;
        }
    }
    float half_;
    engine::Vec2 velocity_;
};

// One square of movers, played a block of frames at a time.
class Crowd {
  public:
    Crowd(int movers, float side) : movers_(movers) {
        e_.random().Seed(3);
        const float h = side * 0.5f;
        for (int i = 0; i < movers; ++i) {
            engine::SceneObject& o = e_.CreateObject("Mover");
            o.SetPosition({e_.random().Range(-h, h), e_.random().Range(-h, h), 0.f});
            if (i % 3 == 0)
                o.AddComponent<engine::BoxShape>(engine::Vec2{0.5f, 0.5f});
            else
                o.AddComponent<engine::CircleShape>(0.25f);
            o.AddComponent<Roamer>(h);
        }
        for (int i = 0; i < 30; ++i) e_.Frame(kFrame);
    }
    void Block() {
        const int rounds = movers_ > 1000 ? 60 : 600;
        const std::uint64_t allocationsBefore = bench::ThreadAllocations();
        const double start = bench::CpuSeconds();
        for (int r = 0; r < rounds; ++r) {
            e_.Frame(kFrame);
            pairs_ += static_cast<double>(e_.contacts().contactCount());
        }
        stepSeconds_ = std::min(stepSeconds_, (bench::CpuSeconds() - start) / rounds);
        // The first block may still be growing the buffers kept from step to step.
        if (frames_ > 0) {
            steadyAllocations_ += bench::ThreadAllocations() - allocationsBefore;
            steadyFrames_ += rounds;
        }
        frames_ += rounds;
    }
    double allocationsPerFrame() const {
        return static_cast<double>(steadyAllocations_) / steadyFrames_;
    }
    double stepSeconds() const { return stepSeconds_; }
    double pairs() const { return pairs_ / frames_; }
    // The time per pair found plus mover.
    double perItem() const { return stepSeconds_ / (pairs() + movers_); }

  private:
    engine::Engine e_;
    int movers_;
    double stepSeconds_ = 1e9;
    double pairs_ = 0;
    int frames_ = 0;
    std::uint64_t steadyAllocations_ = 0;
    int steadyFrames_ = 0;
};

void ContactsScale(benchmark::State& state) {
    Crowd base(300, kSmallSide), sparse(3000, kSmallSide * std::sqrt(10.f)),
        dense(3000, kSmallSide);
    for (auto _ : state) {
        // Taken in turns, so that a busy spell of the machine lands on all three alike.
        for (int b = 0; b < 9; ++b)
            for (Crowd* c : {&base, &sparse, &dense}) c->Block();
    }
    state.counters["constant_density_x"] = sparse.stepSeconds() / base.stepSeconds();
    state.counters["constant_density_pairs_x"] = sparse.pairs() / base.pairs();
    state.counters["dense_x"] = dense.stepSeconds() / base.stepSeconds();
    state.counters["dense_pairs_x"] = dense.pairs() / base.pairs();
    state.counters["dense_per_item_x"] = dense.perItem() / base.perItem();
    state.counters["allocations_per_frame"] = std::max(
        {base.allocationsPerFrame(), sparse.allocationsPerFrame(), dense.allocationsPerFrame()});
    std::printf(
        "frame, 300 movers %.1f us (%.0f pairs); 3000 at the same density %.1f us "
        "(%.1fx, target at most 12x; %.0f pairs, %.1fx); 3000 on the same area %.1f us (%.1fx, "
        "%.0f pairs: %.1fx "
        "the pairs; per pair and mover %.2fx, log n grows %.2fx)\n",
        base.stepSeconds() * 1e6, base.pairs(), sparse.stepSeconds() * 1e6,
        sparse.stepSeconds() / base.stepSeconds(), sparse.pairs(), sparse.pairs() / base.pairs(),
        dense.stepSeconds() * 1e6, dense.stepSeconds() / base.stepSeconds(), dense.pairs(),
        dense.pairs() / base.pairs(), dense.perItem() / base.perItem(),
        std::log(3000.0) / std::log(300.0));
    std::printf("allocations a steady frame: %.3f, %.3f, %.3f\n", base.allocationsPerFrame(),
                sparse.allocationsPerFrame(), dense.allocationsPerFrame());
}

}  // namespace

BENCHMARK(ContactsScale)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
