#include <gtest/gtest.h>

#include <cstdint>

#include "host/render/sdl/FrameLimiter.h"

namespace {

// A clock that moves only when read (a little) or slept on (a little longer than asked, as a
// real sleep does), so the limiter's reads and sleeps can be counted.
struct FakeTime {
    std::uint64_t now = 1'000'000'000;
    std::uint64_t overshoot = 60'000;
    std::uint64_t slept = 0;
    render::FrameLimiter::Clock Clock() {
        return {[this] { return now += 200; },
                [this](std::uint64_t ns) {
                    slept += ns;
                    now += ns + overshoot;
                }};
    }
};

constexpr std::uint64_t kPeriod = 1'000'000'000ull / 60;

TEST(FrameLimiter, SleepsThroughTheWaitInsteadOfSpinning) {
    FakeTime time;
    render::FrameLimiter limiter(time.Clock());
    limiter.Wait(60);
    const std::uint64_t start = time.now;
    for (int frame = 0; frame < 60; ++frame) {
        time.now += 2'000'000;  // the frame's work
        limiter.Wait(60);
    }
    // A sleep or two a frame, and a couple of looks at the clock: no busy loop.
    EXPECT_LE(limiter.Sleeps(), 61u * 2);
    EXPECT_LE(limiter.ClockReads(), 61u * 4);
    // Nearly all of the wait was slept, and the cadence held: 60 frames in a second.
    EXPECT_GT(time.slept, 60 * (kPeriod - 2'000'000) * 9 / 10);
    EXPECT_NEAR(static_cast<double>(time.now - start), 60.0 * kPeriod, 200'000.0);
}

TEST(FrameLimiter, ASleepThatWakesEarlyIsFinishedWithoutALongSpin) {
    FakeTime time;
    time.overshoot = 0;
    render::FrameLimiter::Clock clock = time.Clock();
    // Wakes after half of what was asked, like a sleep cut short by a signal.
    clock.sleep = [&time](std::uint64_t ns) { time.now += ns / 2; };
    render::FrameLimiter limiter(clock);
    limiter.Wait(60);
    EXPECT_GE(time.now, 1'000'000'000 + kPeriod);
    // Halving the rest each time: a dozen sleeps, and only the last stretch yielded.
    EXPECT_LE(limiter.Sleeps(), 12u);
    EXPECT_LE(limiter.ClockReads(), 12u + render::FrameLimiter::kYieldBelowNs / 200 + 2);
}

TEST(FrameLimiter, NoRateOrALongStallDoesNotWait) {
    FakeTime time;
    render::FrameLimiter limiter(time.Clock());
    limiter.Wait(0);
    EXPECT_EQ(limiter.Sleeps(), 0u);
    limiter.Wait(60);
    const std::uint64_t sleeps = limiter.Sleeps();
    // Half a second late: the next frame starts a fresh cadence, no catching up.
    time.now += 500'000'000;
    const std::uint64_t before = time.now;
    limiter.Wait(60);
    EXPECT_EQ(limiter.Sleeps(), sleeps + 1);
    EXPECT_LT(time.now - before, kPeriod + 200'000);
}

}  // namespace
