#include "host/render/LabelView.h"

#include <algorithm>
#include <cmath>

#include "host/anim/Appearance.h"
#include "host/engine/SceneObject.h"

namespace render {

void LabelView::AppendTo(DrawList& list, const DrawContext& context) const {
    if (text.empty() || color.a <= 0) return;
    const anim::Visual v = anim::VisualOf(object());
    Color shown = color * v.tint;
    shown.a *= v.alpha;
    if (shown.a <= 0) return;
    const Vec2 p = v.position;
    const float scale = std::abs(v.scale.y);
    if (scale <= 0) return;
    // Without a box the text's extent is unknown here; a generous reach keeps it from being
    // culled while any of it may show.
    const float reach =
        (std::max(box.x, box.y) + fontSize * static_cast<float>(text.size())) * scale;
    if (!context.Overlaps(p, reach)) return;

    LabelItem& item = list.AddLabel();
    item.text = text;  // reuses the slot's buffer
    item.fontSize = fontSize;
    item.color = shown;
    item.position = p;
    item.box = box;
    item.align = align;
    item.valign = valign;
    item.wrap = wrap;
    item.scale = scale;
    item.layering = WorldLayering();
}

}  // namespace render
