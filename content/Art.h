#pragma once

#include <string_view>

#include "host/render/SpriteView.h"

namespace content {

// Sorting layers of the world, back to front. Within a layer what stands lower on the screen is
// drawn in front, so nothing standing on a tile hides what stands in front of it; the drawing
// order only settles what stands at the same height.
inline constexpr int kBackdropLayer = -4;
inline constexpr int kGroundLayer = -3;        // the tiles
inline constexpr int kGroundDetailLayer = -2;  // what lies on the tiles: flowers, pebbles
// Parts of a figure that anything standing may cover: the character's sprout leaves reach up
// over the side above it, where a hazard must stay in sight.
inline constexpr int kBackPartsLayer = -1;
inline constexpr int kStandingLayer = 0;  // hazards, pick-ups, the character, effects
inline constexpr int kFlyingLayer = 1;    // what flies over them: wasps, spiders, arrows, sparks

// How the content names a picture: an SVG under content/art, a drawing order (lower is further
// back among pictures at the same height) and a sorting layer. It is the render layer's sprite
// view with the content's short constructor.
class Art : public engine::ComponentOf<Art, render::SpriteView> {
  public:
    Art() = default;
    Art(std::string_view sprite, int order, int layer = kStandingLayer) {
        SetSprite(sprite);
        sortingOrder = order;
        sortingLayer = layer;
    }
};

// Drawing orders within the layers.
inline constexpr int kBackdropOrder = -100;
inline constexpr int kTileOrder = -20;
inline constexpr int kDecorationOrder = -10;

}  // namespace content
