#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "host/engine/Random.h"

namespace core {

// Small value helpers shared across the game.
struct Utils {
    // Shuffles in place, drawing from the given generator (the engine's: `engine().random()`),
    // so a seeded run replays the same order.
    template <class List>
    static void Shuffle(List& list, engine::Random& random) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            auto kept = std::move(list[static_cast<std::size_t>(i)]);
            int j = random.Range(i, count);
            list[static_cast<std::size_t>(i)] = std::move(list[static_cast<std::size_t>(j)]);
            list[static_cast<std::size_t>(j)] = std::move(kept);
        }
    }

    // a + b held at the 32-bit bounds: a balance (stars, diamonds, energy) or a time never wraps
    // around, whatever the run or the clock brings. Every change of a balance goes through it.
    static std::int32_t AddSaturated(std::int32_t a, std::int32_t b);

    // Whole seconds since 1970-01-01 00:00:00 UTC.
    static std::int32_t CurrentTime();
    // "HH:MM:SS"; hours are not wrapped at 24.
    static std::string SecondsToHM(float seconds);
    // "M:SS"; minutes without leading zeros.
    static std::string TimeToString(float seconds);
};

}  // namespace core
