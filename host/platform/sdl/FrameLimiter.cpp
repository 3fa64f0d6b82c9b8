#include "host/platform/sdl/FrameLimiter.h"

#include <chrono>

#if defined(__linux__)
#include <time.h>

#include <cerrno>
#else
#include <thread>
#endif

namespace platform {
namespace {

std::uint64_t FrameLimiterNowNs() {
#if defined(__linux__)
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000ull +
           static_cast<std::uint64_t>(t.tv_nsec);
#else
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
#endif
}

void FrameLimiterSleepUntil(std::uint64_t due) {
#if defined(__linux__)
    // To an absolute time: nothing to work out from the clock first, and a wake cut short by
    // a signal sleeps on to the same deadline.
    const timespec at{static_cast<time_t>(due / 1'000'000'000ull),
                      static_cast<long>(due % 1'000'000'000ull)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
#else
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due)));
#endif
}

}  // namespace

FrameLimiter::FrameLimiter() : clock{FrameLimiterNowNs, FrameLimiterSleepUntil} {}

std::uint64_t FrameLimiter::Now() {
    ++clockReads;
    return clock.now();
}

void FrameLimiter::Wait(int targetFrameRate) {
    std::uint64_t now = Now();
    if (targetFrameRate <= 0) {
        nextFrame = now;
        return;
    }
    const std::uint64_t period = 1'000'000'000ull / static_cast<std::uint64_t>(targetFrameRate);
    // A steady cadence, but after a long stall start afresh instead of racing to catch up.
    nextFrame = (nextFrame == 0 || now > nextFrame + period) ? now + period : nextFrame + period;
    // One sleep is the rule; a clock that says it ended early gets another to the same time.
    while (now < nextFrame) {
        ++sleeps;
        clock.sleepUntil(nextFrame);
        now = Now();
    }
}

}  // namespace platform
