#pragma once

#include "host/engine/Component.h"
#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/ElementParts.h"
#include "host/uikit/Rect.h"

namespace uikit {

class Canvas;

// Where an interface element sits in its parent's rectangle, in canvas units, y up.
//
// The anchors pick a point (min == max) or a stretch (min < max) of the parent's rectangle, as
// fractions; `sizeDelta` is the size added to the anchored span, and `anchoredPosition` places
// the pivot relative to the anchor point. The object's local scale and z rotation, and its
// Appearance (offset, scale, rotation), turn the element about its pivot; the object's local
// position is not used. An object under a canvas without a RectTransform fills its parent.
class RectTransform final : public engine::ComponentOf<RectTransform> {
  public:
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 anchoredPosition;
    engine::Vec2 sizeDelta{100.f, 100.f};
    // Children are drawn and touched only inside this rectangle.
    bool clipChildren = false;

    void SetAnchors(engine::Vec2 min, engine::Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent, leaving the given margins.
    void Stretch(float left = 0.f, float right = 0.f, float bottom = 0.f, float top = 0.f);
    // Sets `sizeDelta` so that the rectangle has this size in its current parent.
    void SetSize(engine::Vec2 size);
    void SetSizeAlongAxis(int axis, float size);

    // In the parent's layout space (canvas units before any scaling of the element).
    Rect rect() const;
    engine::Vec2 size() const { return rect().size; }
    // The bounding box on screen, in pixels (y up), scale and rotation included.
    Rect screenRect() const;
    // Maps this element's layout space to screen pixels.
    engine::Affine screenMatrix() const;
    // The root canvas above, or null.
    Canvas* canvas() const;

    // The layout pass's memory of the size, to tell listeners when it changes.
    engine::Vec2 lastSize{-1.f, -1.f};

    RectTransform() : ComponentOf<RectTransform>(Kind::RectTransform) {}
    // A copy sits on another object: it finds that object's parts afresh.
    RectTransform(const RectTransform& o)
        : ComponentOf<RectTransform>(o),
          anchorMin(o.anchorMin),
          anchorMax(o.anchorMax),
          pivot(o.pivot),
          anchoredPosition(o.anchoredPosition),
          sizeDelta(o.sizeDelta),
          clipChildren(o.clipChildren),
          lastSize(o.lastSize) {}

    // The object's interface parts, refreshed when a component has been added.
    const ElementParts& parts() const {
        if (parts_.componentCount != object().components().size()) parts_.Fill(object());
        return parts_;
    }

  private:
    mutable ElementParts parts_;
};

// A component on an element's object that wants to hear when the element's size changes
// (checked in every layout pass).
class RectSizeListener {
  public:
    virtual ~RectSizeListener() = default;
    virtual void RectSizeChanged() = 0;
};

}  // namespace uikit
