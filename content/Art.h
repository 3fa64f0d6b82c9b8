#pragma once

#include <string_view>

#include "host/anim/SkeletonData.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/SpriteView.h"

namespace content {

// Sorting layers of the world, back to front. Within a layer what stands lower on the screen is
// drawn in front, so nothing standing on a tile hides what stands in front of it; the drawing
// order only settles what stands at the same height.
inline constexpr int kBackdropLayer = -4;
inline constexpr int kGroundLayer = -3;        // the tiles
inline constexpr int kGroundDetailLayer = -2;  // what lies on the tiles: flowers, pebbles
// The character, its effects and its dust. Its figure reaches up over the side above it and out
// over the sides beside it, and whatever kills it ends up on it: everything standing is drawn
// over it, so nothing deadly is ever hidden behind it.
inline constexpr int kCharacterLayer = -1;
inline constexpr int kStandingLayer = 0;  // hazards and pick-ups
inline constexpr int kFlyingLayer = 1;    // what flies over them: wasps, spiders, arrows, sparks
// The character's leaves again, faded, over whatever covers them: the hazard stays in view and
// the character still reads through it.
inline constexpr int kVeilLayer = 2;
// The ring on what killed the character.
inline constexpr int kMarkLayer = 3;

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

// Reads every drawing the skins of `figure` put on now, while the figure is being made: a
// pooled figure dressed in the middle of a run then reads no file.
inline void ReadSkinDrawings(const anim::SkeletonData& figure) {
    for (const auto& skin : figure.skins)
        for (const auto& attachment : skin.attachments) render::Sprites().Intern(attachment.sprite);
}

// Drawing orders within the layers.
inline constexpr int kBackdropOrder = -100;
inline constexpr int kTileOrder = -20;
inline constexpr int kDecorationOrder = -10;

}  // namespace content
