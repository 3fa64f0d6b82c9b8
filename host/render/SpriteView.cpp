#include "host/render/SpriteView.h"

#include <cmath>

#include "host/anim/Appearance.h"
#include "host/engine/SceneObject.h"
#include "host/render/SpriteLibrary.h"

namespace render {

void SpriteView::SetSprite(std::string_view spriteName) {
    name = spriteName;
    id = Sprites().Intern(spriteName);
}

Vec2 SpriteView::Size() const {
    return Size(id);
}

Vec2 SpriteView::Size(SpriteId shown) const {
    if (size.x > 0 && size.y > 0) return size;
    return Sprites().Info(shown).size;
}

void SpriteView::AppendTo(DrawList& list, const DrawContext& context) const {
    if (id == kNoSprite || alpha <= 0 || color.a <= 0) return;
    const engine::SceneObject& o = object();
    // Animators and skeletons move, fade and reskin through the appearance, over the transform.
    const anim::Visual visual = anim::VisualOf(o);
    if (visual.alpha <= 0) return;
    const SpriteId shown = visual.sprite != nullptr ? Sprites().Intern(*visual.sprite) : id;
    const Vec2 worldSize = Size(shown);
    const Vec2 s{visual.scale.x, visual.scale.y};
    const Vec2 p{visual.position.x, visual.position.y};
    const float w = std::abs(worldSize.x * s.x), h = std::abs(worldSize.y * s.y);
    // The pivot may sit anywhere on the sprite, so the reach from it is the whole diagonal.
    if (!context.Overlaps(p, std::sqrt(w * w + h * h))) return;

    SpriteItem& item = list.AddSprite();
    item.sprite = shown;
    item.position = p;
    item.rotation = visual.rotation;
    item.scale = {flipX ? -s.x : s.x, flipY ? -s.y : s.y};
    item.size = worldSize;
    item.pivot = pivot;
    item.tint = color * Color{visual.tint.r, visual.tint.g, visual.tint.b, visual.tint.a};
    item.alpha = alpha * visual.alpha;
    item.layering = WorldLayering();
}

}  // namespace render
