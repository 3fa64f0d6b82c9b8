#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/View.h"
#include "host/uikit/UiDrawItem.h"

namespace engine {
class Engine;
}

namespace render {

// Puts the interface on screen: each frame it collects what every active root canvas shows and
// turns it into screen items of a draw list, in the canvases' drawing order. The scene drawer
// owns one and draws its list over the scene and under the overlays.
//
// The interface works in screen pixels (the play area, y up); screen items are in canvas units
// (kCanvasSize over the play area's height). The conversion uses the screen's height, the same
// factor the backends draw screen items with, so an element is drawn exactly where it takes
// touches whatever its canvas's scale mode.
//
// Images become sprites (a named sprite) or filled rectangles (no sprite); labels become label
// items. Clip rectangles, colour with alpha, rotation and mirroring carry over; a horizontal or
// vertical fill shows that part of the element. Labels are not turned and use the one label
// font; a radial fill shows the whole image (not drawn partially yet).
class UiOverlay {
  public:
    explicit UiOverlay(engine::Engine& engine) : engine(engine) {}

    // Appends this frame's interface to `list` (which is not cleared). What lies under a plain
    // opaque rectangle over the whole screen (a full-screen card's backdrop) is left out.
    void AppendTo(DrawList& list);
    // Whether the last AppendTo had such a rectangle: the scene under it is not seen either.
    bool CoversScreen() const { return coversScreen; }
    // What the interface showed in the last AppendTo, in screen pixels.
    std::span<const uikit::UiDrawItem> Items() const { return items; }

    // One interface item as screen items, its sprite looked up; `unitsPerPixel` is canvas units
    // per screen pixel.
    static void AppendItem(const uikit::UiDrawItem& item, SpriteId sprite, float unitsPerPixel,
                           DrawList& list);

  private:
    engine::Engine& engine;
    std::vector<uikit::UiDrawItem> items;  // reused every frame
    // The sprite each item showed last frame, by its place in the list: a menu shows the same
    // pictures frame after frame, and comparing a name costs less than looking it up.
    std::vector<SpriteId> shown;
    unsigned shownGeneration = 0;  // of the sprite library, when `shown` was filled
    bool coversScreen = false;
};

}  // namespace render
