#pragma once

#include <string_view>

#include "host/render/SpriteView.h"

namespace content {

// How the content names a picture: an SVG under content/art and a drawing order (lower is
// further back). It is the render layer's sprite view with the content's short constructor.
class Art : public engine::ComponentOf<Art, render::SpriteView> {
  public:
    Art() = default;
    Art(std::string_view sprite, int order) {
        SetSprite(sprite);
        sortingOrder = order;
    }
};

// Drawing orders of the world's layers.
inline constexpr int kBackdropOrder = -100;
inline constexpr int kTileOrder = -20;
inline constexpr int kDecorationOrder = -10;

}  // namespace content
