#pragma once

#include "host/render/Drawable.h"

namespace render {

// A flat rectangle, circle or line drawn where its object appears (Appearance included); handy
// for overlays and stand-ins.
class ShapeView : public engine::ComponentOf<ShapeView, Drawable> {
  public:
    ShapeKind kind = ShapeKind::Rect;
    Vec2 size{1, 1};     // rect width and height, circle diameter in x; scaled by the object
    Vec2 lineEnd{1, 0};  // a line's end, in the object's local space
    Color color;
    bool filled = true;
    float thickness = 0.05f;

    void AppendTo(DrawList& list, const DrawContext& context) const override;
};

}  // namespace render
