#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// Holds the window's loop to a steady frame rate. It sleeps once a frame, to the absolute time
// the next frame is due, so waiting costs the main thread one wake-up and never a spin, and an
// early or late wake does not shift the cadence.
class FrameLimiter {
  public:
    // Nanoseconds on a steady clock, and a sleep until that clock reads a given time (it may
    // wake early, on a signal, or a little late).
    struct Clock {
        std::function<std::uint64_t()> now;
        std::function<void(std::uint64_t)> sleepUntil;
    };
    FrameLimiter();  // the real clock and sleep
    explicit FrameLimiter(Clock clock) : clock(std::move(clock)) {}

    // Returns when the next frame at this rate is due; at once for a rate of 0 or less.
    void Wait(int targetFrameRate);
    // The next wait starts a fresh cadence (after a pause, when time stood still).
    void Reset() { nextFrame = 0; }

    // Since construction: times the clock was read, and sleeps asked for.
    std::uint64_t ClockReads() const { return clockReads; }
    std::uint64_t Sleeps() const { return sleeps; }

  private:
    std::uint64_t Now();

    Clock clock;
    std::uint64_t nextFrame = 0;
    std::uint64_t clockReads = 0;
    std::uint64_t sleeps = 0;
};

}  // namespace platform
