#pragma once

#include <cstdint>

namespace engine {

// The engine-wide generator. The game never seeds it; the command line and tests do.
// xoshiro128** : small, fast and the same on every platform, so a seed replays a run exactly.
class Random {
  public:
    Random();
    void Seed(uint64_t seed);

    // Uniform over a .. b-1; a when b <= a.
    int Range(int a, int b);
    // Uniform over [a, b], both ends included.
    float Range(float a, float b);
    // Passes when an integer drawn in [0, 100) is below p.
    bool Percent(int p) { return Range(0, 100) < p; }
    // Uniform in [0, 1].
    float Value();

    uint64_t draws() const { return draws_; }

    // Where the generator stands, to continue the same draws elsewhere (a recorded run).
    struct State {
        uint32_t s[4] = {};
        uint64_t draws = 0;
    };
    State state() const { return {{s_[0], s_[1], s_[2], s_[3]}, draws_}; }
    // An all-zero state never leaves zero: refused, the generator stays as it was.
    bool Restore(const State& state);

    // The seed every generator starts from until seeded: runs without a seed replay exactly.
    static constexpr uint64_t kDefaultSeed = 0x1eaf0b0bULL;

  private:
    uint32_t Next();
    uint32_t s_[4];
    uint64_t draws_ = 0;
};

// A fresh seed from the system's entropy, for a start that should not replay the last one.
uint64_t SystemEntropy();

}  // namespace engine
