#include "host/render/SpriteView.h"

#include <cmath>

#include "host/engine/SceneObject.h"
#include "host/render/SpriteLibrary.h"

namespace render {

void SpriteView::SetSprite(std::string_view spriteName) {
    name = spriteName;
    id = Sprites().Intern(spriteName);
}

Vec2 SpriteView::Size() const {
    if (size.x > 0 && size.y > 0) return size;
    return Sprites().Info(id).size;
}

void SpriteView::AppendTo(DrawList& list, const DrawContext& context) const {
    if (id == kNoSprite || alpha <= 0 || color.a <= 0) return;
    const engine::SceneObject& o = object();
    const engine::Vec3 p = o.position();
    const engine::Vec3 s = o.lossyScale();
    const Vec2 worldSize = Size();
    const float w = std::abs(worldSize.x * s.x), h = std::abs(worldSize.y * s.y);
    // The pivot may sit anywhere on the sprite, so the reach from it is the whole diagonal.
    if (!context.Overlaps(p.xy(), std::sqrt(w * w + h * h))) return;

    SpriteItem& item = list.AddSprite();
    item.sprite = id;
    item.position = p.xy();
    item.rotation = o.eulerAngles().z;
    item.scale = {flipX ? -s.x : s.x, flipY ? -s.y : s.y};
    item.size = worldSize;
    item.pivot = pivot;
    item.tint = color;
    item.alpha = alpha;
    item.layering = WorldLayering();
}

}  // namespace render
