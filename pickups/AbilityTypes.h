/*
 * Names the abilities with fixed numeric values; None means none is active.
 */
#pragma once

#include <cstdint>

namespace pickups {

enum class AbilityTypes : int32_t {
    None = 0,
    Shield = 1,
    DoubleCoins = 2,
    Magnet = 3,
    StarsRain = 4,
    Turbo = 5,
};

}  // namespace pickups
