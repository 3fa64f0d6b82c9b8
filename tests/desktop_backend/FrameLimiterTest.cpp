#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/platform/sdl/DesktopWindow.h"
#include "host/platform/sdl/FrameLimiter.h"

namespace {

// A clock that moves only when read (a little) or slept on (to a little past the time asked
// for, as a real sleep wakes), so the limiter's reads and sleeps can be counted.
struct FakeTime {
    std::uint64_t now = 1'000'000'000;
    std::uint64_t overshoot = 60'000;
    std::uint64_t slept = 0;
    platform::FrameLimiter::Clock Clock() {
        return {[this] { return now += 200; },
                [this](std::uint64_t due) {
                    if (due <= now) return;
                    slept += due - now;
                    now = due + overshoot;
                }};
    }
};

constexpr std::uint64_t kPeriod = 1'000'000'000ull / 60;

TEST(FrameLimiter, SleepsThroughTheWaitInsteadOfSpinning) {
    FakeTime time;
    platform::FrameLimiter limiter(time.Clock());
    limiter.Wait(60);
    const std::uint64_t start = time.now;
    for (int frame = 0; frame < 60; ++frame) {
        time.now += 2'000'000;  // the frame's work
        limiter.Wait(60);
    }
    // One sleep a frame and two looks at the clock: no busy loop, no yielding.
    EXPECT_EQ(limiter.Sleeps(), 61u);
    EXPECT_EQ(limiter.ClockReads(), 61u * 2);
    // Nearly all of the wait was slept, and the cadence held: 60 frames in a second.
    EXPECT_GT(time.slept, 60 * (kPeriod - 2'000'000) * 9 / 10);
    EXPECT_NEAR(static_cast<double>(time.now - start), 60.0 * kPeriod, 200'000.0);
}

TEST(FrameLimiter, ASleepThatWakesEarlySleepsOnToTheSameDeadline) {
    FakeTime time;
    time.overshoot = 0;
    platform::FrameLimiter::Clock clock = time.Clock();
    // Wakes halfway, like a sleep cut short by a signal, and remembers what it was asked for.
    std::vector<std::uint64_t> asked;
    clock.sleepUntil = [&](std::uint64_t due) {
        asked.push_back(due);
        time.now += (due - time.now) / 2;
    };
    platform::FrameLimiter limiter(clock);
    const std::uint64_t start = time.now;
    limiter.Wait(60);
    // Each sleep aims at the frame's own time, not at "what is left" worked out again.
    ASSERT_FALSE(asked.empty());
    for (std::uint64_t due : asked) EXPECT_EQ(due, asked.front());
    EXPECT_NEAR(static_cast<double>(asked.front() - start), static_cast<double>(kPeriod), 1000.0);
    // Halving the rest each time gets within a read of the deadline in a few dozen sleeps.
    EXPECT_LE(limiter.Sleeps(), 40u);
}

TEST(FrameLimiter, ALateWakeDoesNotShiftTheCadence) {
    FakeTime time;
    time.overshoot = 300'000;  // every wake a third of a millisecond late
    platform::FrameLimiter limiter(time.Clock());
    limiter.Wait(60);
    const std::uint64_t start = time.now;
    for (int frame = 0; frame < 120; ++frame) {
        time.now += 1'000'000;
        limiter.Wait(60);
    }
    // Two seconds of frames take two seconds, give or take one wake's lateness.
    EXPECT_NEAR(static_cast<double>(time.now - start), 120.0 * kPeriod, 400'000.0);
}

TEST(FrameLimiter, NoRateOrALongStallDoesNotWait) {
    FakeTime time;
    platform::FrameLimiter limiter(time.Clock());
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

// The window's frame times: a display's jitter around the target rate is the target's frame
// exactly; a late frame, a rate the window does not hold, or no rate is taken as measured.
TEST(SnapFrameTime, JitterIsTheTargetFrameAndALateFrameStaysLate) {
    struct Case {
        double measured;
        int rate;
        double expected;
    };
    const double f60 = 1.0 / 60.0, f30 = 1.0 / 30.0;
    const Case cases[] = {
        {f60, 60, f60},
        {0.0155, 60, f60},
        {0.0181, 60, f60},
        {f60 * 1.24, 60, f60},  // nearly a quarter late
        {f60 * 0.76, 60, f60},  // nearly a quarter early
        {f60 * 1.26, 60, f60 * 1.26},
        {0.0334, 60, 0.0334},  // a frame missed: the time it took
        {0.0320, 30, f30},
        {0.0167, 30, 0.0167},  // twice the rate asked for
        {0.0, 60, 0.0},        // the first frame
        {0.0161, 0, 0.0161},   // no rate to hold
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SnapFrameTime(c.measured, c.rate), c.expected)
            << c.measured << " at " << c.rate;
}
