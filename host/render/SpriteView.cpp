#include "host/render/SpriteView.h"

#include <cmath>

#include "host/anim/Appearance.h"
#include "host/engine/SceneObject.h"
#include "host/render/SpriteLibrary.h"

namespace render {

void SpriteView::SetSprite(std::string_view spriteName) {
    id = Sprites().Intern(spriteName);
}

const std::string& SpriteView::spriteName() const {
    return Sprites().Info(id).name;
}

Vec2 SpriteView::Size() const {
    return SizeOf(id);
}

Vec2 SpriteView::SizeOf(SpriteId shown) const {
    if (size.x > 0 && size.y > 0) return size;
    return Sprites().Info(shown).size;
}

SpriteId SpriteView::OverrideId(const std::string& overrideName) const {
    // Looked up again only when the skin changed; compared with the library's own copy of the
    // name, so a change of skin copies nothing here.
    const SpriteLibrary& library = Sprites();
    if (shownOverrideGeneration != library.generation() || shownOverrideId == kNoSprite ||
        library.Info(shownOverrideId).name != overrideName) {
        shownOverrideId = Sprites().Intern(overrideName);
        shownOverrideGeneration = library.generation();
    }
    return shownOverrideId;
}

void SpriteView::AppendTo(DrawList& list, const DrawContext& context) const {
    if (alpha <= 0 || color.a <= 0) return;
    const engine::SceneObject& o = object();
    const anim::Visual v = anim::VisualOf(o);
    const float shownAlpha = alpha * v.alpha;
    if (shownAlpha <= 0 || v.tint.a <= 0) return;
    const SpriteId shown = v.sprite ? OverrideId(*v.sprite) : id;
    if (shown == kNoSprite) return;
    const Vec2 worldSize = SizeOf(shown);
    const float w = std::abs(worldSize.x * v.scale.x), h = std::abs(worldSize.y * v.scale.y);
    // The pivot may sit anywhere on the sprite, so the reach from it is the whole diagonal.
    if (!context.Overlaps(v.position, std::sqrt(w * w + h * h))) return;

    SpriteItem& item = list.AddSprite();
    item.sprite = shown;
    item.position = v.position;
    item.rotation = v.rotation;
    item.scale = {flipX ? -v.scale.x : v.scale.x, flipY ? -v.scale.y : v.scale.y};
    item.size = worldSize;
    item.pivot = pivot;
    item.tint = color * v.tint;
    item.alpha = shownAlpha;
    item.layering = WorldLayering();
}

}  // namespace render
