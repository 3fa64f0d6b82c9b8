#pragma once

#include <string>
#include <utility>

#include "host/engine/Component.h"

namespace content {

// Which picture an object is drawn with: an SVG named by its path under content/art, and the
// drawing order (lower is further back). Drawing itself belongs to the render layer.
class Art : public engine::ComponentOf<Art> {
  public:
    Art() = default;
    Art(std::string sprite_, int order_) : sprite(std::move(sprite_)), order(order_) {}

    std::string sprite;
    int order = 0;
};

// Drawing orders of the world's layers.
inline constexpr int kTileOrder = -20;
inline constexpr int kDecorationOrder = -10;

}  // namespace content
