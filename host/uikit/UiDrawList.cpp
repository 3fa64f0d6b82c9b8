/*
 * Converts collected interface items into the renderer's own list, going from screen pixels back
 * to canvas units. Each item becomes one label, one filled rectangle or one sprite, layered by its
 * canvas's sort order. AppendInterface refills the scratch vector for the frame and passes its
 * items, in drawing order, to AppendItem.
 */
#include "host/uikit/UiDrawList.h"

#include <algorithm>

#include "host/render/SpriteLibrary.h"

namespace uikit {

namespace {

render::Color ToRender(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Centre doubles as the fallback, so a value outside the enum still gets a valid alignment.
render::HAlign ToRender(HAlign a) {
    switch (a) {
        case HAlign::Left:
            return render::HAlign::Left;
        case HAlign::Right:
            return render::HAlign::Right;
        case HAlign::Center:
            break;
    }
    return render::HAlign::Center;
}

render::VAlign ToRender(VAlign a) {
    switch (a) {
        case VAlign::Top:
            return render::VAlign::Top;
        case VAlign::Bottom:
            return render::VAlign::Bottom;
        case VAlign::Middle:
            break;
    }
    return render::VAlign::Middle;
}

}  // namespace

void AppendItem(const UiDrawItem& item, render::DrawList& list) {
    // The scale is pixels per canvas unit, so at a scale of 2 a centre at 300 pixels lands at 150.
    // A scale of zero or less counts as 1, which avoids the division.
    const float toCanvas = item.canvasScale > 0.f ? 1.f / item.canvasScale : 1.f;
    const render::Vec2 centre{item.centre.x * toCanvas, item.centre.y * toCanvas};
    render::Vec2 size{item.size.x * toCanvas, item.size.y * toCanvas};
    const render::Layering layering{render::Space::Screen, item.canvasOrder, 0};

    if (item.kind == UiDrawItem::Kind::Label) {
        render::LabelItem& label = list.AddLabel();
        // The item holds a mere view of the element's string, so the characters are copied into
        // the list.
        label.text.assign(item.text);
        label.fontSize = item.fontSize * toCanvas;
        label.color = ToRender(item.color);
        label.position = centre;
        label.box = size;
        label.align = ToRender(item.hAlign);
        label.valign = ToRender(item.vAlign);
        label.wrap = item.wrap;
        label.layering = layering;
        return;
    }
    if (item.sprite.empty()) {
        render::ShapeItem& rect = list.AddShape();
        rect.kind = render::ShapeKind::Rect;
        rect.position = centre;
        rect.size = size;
        rect.rotation = item.rotation;
        rect.filled = true;
        rect.color = ToRender(item.color);
        rect.layering = layering;
        return;
    }
    const render::SpriteId id = render::Sprites().Intern(item.sprite);
    if (item.preserveAspect) {
        const render::Vec2 own = render::Sprites().Info(id).size;
        if (own.x > 0.f && own.y > 0.f) {
            // The smaller ratio makes the whole picture fit: a 50 by 50 sprite in a 200 by 100 box
            // gets min(4, 2) = 2 and becomes 100 by 100. It stays centred, as the position is the
            // box's centre. A sprite without a known size fills the box.
            const float fit = std::min(size.x / own.x, size.y / own.y);
            size = {own.x * fit, own.y * fit};
        }
    }
    render::SpriteItem& sprite = list.AddSprite();
    sprite.sprite = id;
    sprite.position = centre;
    sprite.rotation = item.rotation;
    // The size carries no sign, so mirroring travels in the scale.
    sprite.scale = {item.flipX ? -1.f : 1.f, item.flipY ? -1.f : 1.f};
    sprite.size = size;
    sprite.pivot = {0.5f, 0.5f};
    sprite.tint = ToRender(item.color);
    // The tint already contains the item's alpha; any other value here would fade the sprite
    // twice.
    sprite.alpha = 1.f;
    sprite.layering = layering;
}

void AppendInterface(engine::Engine& engine, render::DrawList& list,
                     std::vector<UiDrawItem>& scratch) {
    // Collecting appends, so without this the previous frame's items would be drawn again.
    scratch.clear();
    CollectDrawItems(engine, scratch);
    for (const UiDrawItem& item : scratch) AppendItem(item, list);
}

}  // namespace uikit
