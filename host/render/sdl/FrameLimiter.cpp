#include "host/render/sdl/FrameLimiter.h"

#include <chrono>
#include <thread>

namespace render {

FrameLimiter::FrameLimiter()
    : clock{[] {
                return static_cast<std::uint64_t>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
            },
            [](std::uint64_t ns) {
                // One sleep for the whole of it: SDL_Delay counts whole milliseconds only.
                std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
            }} {}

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
    // The sleep may wake early (a signal) or late by its slack: look again, sleep the rest.
    while (now < nextFrame) {
        const std::uint64_t left = nextFrame - now;
        if (left > kYieldBelowNs) {
            ++sleeps;
            clock.sleep(left - kYieldBelowNs / 2);
        } else {
            std::this_thread::yield();
        }
        now = Now();
    }
}

}  // namespace render
