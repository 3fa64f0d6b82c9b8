/*
 * Turns a 64-bit seed into four 32-bit words of state and derives integers and floats from them.
 * Both ranges draw through Next, which counts each step, and an empty integer range draws nothing,
 * so a replay must make the same calls in the same order. SystemEntropy stands apart from that
 * repeatable stream and supplies a seed for it.
 */
#include "host/engine/Random.h"

#include <unistd.h>

#include <chrono>
#include <exception>
#include <random>

namespace engine {
namespace {
uint32_t Rotl(uint32_t x, int k) {
    // k must stay within 1 to 31: at 0 the right shift would be by 32, which is undefined.
    return (x << k) | (x >> (32 - k));
}
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

Random::Random() {
    Seed(kDefaultSeed);
}

void Random::Seed(uint64_t seed) {
    // Each SplitMix call advances seed and maps distinct inputs to distinct outputs, so a and b
    // differ and the four words can't all be zero.
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = static_cast<uint32_t>(a >> 32);
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = static_cast<uint32_t>(b >> 32);
    draws_ = 0;
}

bool Random::Restore(const State& state) {
    if ((state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0) return false;
    for (int i = 0; i < 4; ++i) s_[i] = state.s[i];
    draws_ = state.draws;
    return true;
}

uint32_t Random::Next() {
    ++draws_;
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Widened first because b - a can overflow int. With a = 0, b = 100 and a draw of 0x80000000,
    // r is 50.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Multiply-shift keeps the draw unbiased enough for game spans and costs one draw.
    uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r));
}

float Random::Value() {
    // 24 bits over [0, 2^24] inclusive, so 1 is reachable.
    uint32_t r = Next() % ((1u << 24) + 1u);
    return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

uint64_t SystemEntropy() {
    try {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // No entropy device: the clock and the process id still differ between starts.
        uint64_t x = static_cast<uint64_t>(
                         std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
                     (static_cast<uint64_t>(::getpid()) << 40);
        return SplitMix(x);
    }
}

}  // namespace engine
