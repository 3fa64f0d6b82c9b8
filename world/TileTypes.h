#pragma once

#include <cstdint>

namespace world {

// The kind of a tile. `Diagonal` marks the special tiles the grid keeps at most two of.
enum class TileTypes : std::int32_t {
    Diagonal = 0,
    First = 1,
    Second = 2,
    Third = 3,
    Fourth = 4,
    Fifth = 5,
};

}  // namespace world
