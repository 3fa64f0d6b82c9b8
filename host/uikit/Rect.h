/*
 * Gives layout and clipping a rectangle stored as its lowest corner and a size. FromCorners
 * accepts its corners in either order.
 */
#pragma once

#include <algorithm>

#include "host/engine/Math.h"

namespace uikit {

// An axis-aligned rectangle, y up.
struct Rect {
    engine::Vec2 min;
    engine::Vec2 size;

    engine::Vec2 max() const { return min + size; }
    engine::Vec2 centre() const { return min + size * 0.5f; }
    // All four edges count as inside, so a point on a shared border is in both rectangles.
    bool Contains(engine::Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    static Rect FromCorners(engine::Vec2 a, engine::Vec2 b) {
        engine::Vec2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
        engine::Vec2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
        return {lo, hi - lo};
    }
    // Rectangles that do not meet give a size of zero on the separated axis, never a negative one.
    Rect Intersect(const Rect& o) const {
        engine::Vec2 lo{std::max(min.x, o.min.x), std::max(min.y, o.min.y)};
        engine::Vec2 hi{std::min(max().x, o.max().x), std::min(max().y, o.max().y)};
        return {lo, {std::max(0.f, hi.x - lo.x), std::max(0.f, hi.y - lo.y)}};
    }
};

}  // namespace uikit
