#pragma once

#include "host/engine/Math.h"

namespace core {

// The nine grid directions. The diagonals are not normalised (length sqrt 2).
struct Directions {
    static constexpr engine::Vec2 up{0.f, 1.f};
    static constexpr engine::Vec2 upLeft{-1.f, 1.f};
    static constexpr engine::Vec2 upRight{1.f, 1.f};
    static constexpr engine::Vec2 center{0.f, 0.f};
    static constexpr engine::Vec2 down{0.f, -1.f};
    static constexpr engine::Vec2 downLeft{-1.f, -1.f};
    static constexpr engine::Vec2 downRight{1.f, -1.f};
    static constexpr engine::Vec2 left{-1.f, 0.f};
    static constexpr engine::Vec2 right{1.f, 0.f};
};

}  // namespace core
