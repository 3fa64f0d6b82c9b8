#include "host/render/ShapeView.h"

#include <algorithm>
#include <cmath>

#include "host/engine/SceneObject.h"

namespace render {

void ShapeView::AppendTo(DrawList& list, const DrawContext& context) const {
    if (color.a <= 0) return;
    const engine::SceneObject& o = object();
    const Vec2 p = o.position().xy();
    const engine::Vec3 s = o.lossyScale();
    ShapeItem item;
    item.kind = kind;
    item.position = p;
    item.rotation = o.eulerAngles().z;
    item.color = color;
    item.filled = filled;
    item.thickness = thickness;
    item.layering = WorldLayering();
    float reach;
    if (kind == ShapeKind::Line) {
        item.end = o.TransformPoint(lineEnd);
        reach = std::sqrt((item.end - p).SqrLength());
    } else {
        item.size = {std::abs(size.x * s.x), std::abs(size.y * s.y)};
        reach = std::max(item.size.x, item.size.y);
    }
    if (!context.Overlaps(p, reach)) return;
    list.AddShape() = item;
}

}  // namespace render
