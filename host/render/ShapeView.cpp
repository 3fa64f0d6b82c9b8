/*
 * Turns a shape component into one ShapeItem by combining its own fields with the composed look of
 * its object, and adds it only when it is not fully transparent and its reach touches the view.
 */
#include "host/render/ShapeView.h"

#include <algorithm>
#include <cmath>

#include "host/anim/Appearance.h"
#include "host/engine/SceneObject.h"

namespace render {

void ShapeView::AppendTo(DrawList& list, const DrawContext& context) const {
    if (color.a <= 0) return;
    const anim::Visual v = anim::VisualOf(object());
    ShapeItem item;
    item.color = color * v.tint;
    item.color.a *= v.alpha;
    if (item.color.a <= 0) return;
    const Vec2 p = v.position;
    item.kind = kind;
    item.position = p;
    item.rotation = v.rotation;
    item.filled = filled;
    item.thickness = thickness;
    item.layering = WorldLayering();
    float reach;
    if (kind == ShapeKind::Line) {
        item.end = v.matrix.Apply(lineEnd);
        reach = std::sqrt((item.end - p).SqrLength());
    } else {
        item.size = {std::abs(size.x * v.scale.x), std::abs(size.y * v.scale.y)};
        // The larger side exceeds half the diagonal, so the reach holds at any rotation: 3 by 4
        // reaches 4, while its corners lie 2.5 away.
        reach = std::max(item.size.x, item.size.y);
    }
    if (!context.Overlaps(p, reach)) return;
    list.AddShape() = item;
}

}  // namespace render
