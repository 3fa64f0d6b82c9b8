#pragma once

#include "host/engine/Component.h"
#include "host/render/DrawList.h"

namespace render {

// What the scene drawer knows of the frame it collects.
struct DrawContext {
    Vec2 viewMin;  // world rectangle the main camera shows
    Vec2 viewMax;

    bool Overlaps(Vec2 centre, float radius) const {
        return centre.x + radius >= viewMin.x && centre.x - radius <= viewMax.x &&
               centre.y + radius >= viewMin.y && centre.y - radius <= viewMax.y;
    }
};

// A component that shows something: the scene drawer asks every active, enabled one to add
// its items to the frame's list, in hierarchy order.
class Drawable : public engine::Component {
  public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    virtual void AppendTo(DrawList& list, const DrawContext& context) const = 0;

  protected:
    Drawable() : engine::Component(Kind::Drawable) {}
    Drawable(const Drawable&) = default;

    Layering WorldLayering() const { return {Space::World, sortingLayer, sortingOrder}; }
};

}  // namespace render
