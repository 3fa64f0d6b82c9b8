/*
 * Turns the interface's elements into screen-space sprites, shapes and labels for one frame.
 * AppendTo collects the elements, looks from the end of the list for one that covers the screen,
 * and sends that one and those after it through AppendItem, which takes the label or the image
 * path. Lengths are multiplied on the way by a single factor, canvas height over screen height.
 * The element list and the sprite ids live on between frames, and the ids are dropped when the
 * sprite library's generation changes.
 */
#include "host/render/UiOverlay.h"

#include <algorithm>
#include <cmath>

#include "host/engine/Engine.h"
#include "host/render/SpriteLibrary.h"

namespace render {
namespace {

// Below this an element is taken as upright: clipping can then cut a fill exactly.
constexpr float kUpright = 0.01f;

Clip ClipOf(const uikit::UiDrawItem& item, float u) {
    Clip c;
    if (!item.clipped) return c;
    c.enabled = true;
    c.min = item.clip.min * u;
    c.max = item.clip.max() * u;
    return c;
}

// The overlap of `a` with the given rectangle: the larger of the lower bounds and the smaller of
// the upper ones. A clip from 10 to 50 narrowed by 30 to 80 becomes 30 to 50. A clip that is not
// enabled sets no bound.
Clip Narrow(const Clip& a, Vec2 min, Vec2 max) {
    Clip c;
    c.enabled = true;
    c.min = a.enabled ? Vec2{std::max(a.min.x, min.x), std::max(a.min.y, min.y)} : min;
    c.max = a.enabled ? Vec2{std::min(a.max.x, max.x), std::min(a.max.y, max.y)} : max;
    return c;
}

bool Upright(float degrees) {
    return std::abs(std::remainder(degrees, 360.f)) < kUpright;
}

void AppendImage(const uikit::UiDrawItem& item, SpriteId sprite, float u, DrawList& list) {
    using Fill = uikit::Image::Fill;
    const float amount = std::clamp(item.fillAmount, 0.f, 1.f);
    const bool linear = item.fill == Fill::Horizontal || item.fill == Fill::Vertical;
    // The amount matters only to an element with a fill; one without is drawn whole even when its
    // amount is 0.
    if (item.fill != Fill::None && amount <= 0) return;

    Vec2 centre = item.centre * u;
    Vec2 size = item.size * u;
    Clip clip = ClipOf(item, u);

    if (sprite != kNoSprite && item.preserveAspect) {
        const Vec2 own = Sprites().Info(sprite).size;
        // The smaller ratio makes the picture fit inside the element: 100 x 50 in 300 x 300 gives
        // k = 3 and a size of 300 x 150. Zero sizes are kept out of the division. This precedes
        // the fill, so the filled part is measured on the fitted picture and not on the bands
        // beside it.
        if (own.x > 0 && own.y > 0 && size.x > 0 && size.y > 0) {
            const float k = std::min(size.x / own.x, size.y / own.y);
            size = own * k;
        }
    }

    if (linear && amount < 1) {
        if (sprite == kNoSprite) {
            // A plain rectangle is simply shortened along its own axis, turned or not.
            const float r = item.rotation * 0.017453292519943295f;
            const Vec2 ax{std::cos(r), std::sin(r)}, ay{-std::sin(r), std::cos(r)};
            if (item.fill == Fill::Horizontal) {
                // Moving the centre by half of what is cut off keeps the left edge in place. At
                // width 200 and amount 0.25 the centre moves 75 to the left and the width becomes
                // 50, so the edge stays 100 from the old centre. The vertical case keeps the
                // bottom edge the same way.
                centre -= ax * (size.x * (1 - amount) * 0.5f);
                size.x *= amount;
            } else {
                centre -= ay * (size.y * (1 - amount) * 0.5f);
                size.y *= amount;
            }
        } else if (Upright(item.rotation)) {
            // A picture is cut, not squeezed: clip it to the filled part.
            const Vec2 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
            // The kept part starts at the left or the bottom: with lo.x 100, width 200 and amount
            // 0.25 the clip ends at x 150.
            if (item.fill == Fill::Horizontal)
                clip = Narrow(clip, lo, {lo.x + size.x * amount, hi.y});
            else
                clip = Narrow(clip, lo, {hi.x, lo.y + size.y * amount});
        }
    }

    const Layering layering{Space::Screen, item.canvasOrder, 0};
    if (sprite == kNoSprite) {
        ShapeItem& s = list.AddShape();
        s.kind = ShapeKind::Rect;
        s.position = centre;
        s.size = size;
        s.rotation = item.rotation;
        s.filled = true;
        s.color = item.color;
        s.layering = layering;
        s.clip = clip;
        return;
    }
    SpriteItem& s = list.AddSprite();
    s.sprite = sprite;
    s.position = centre;
    s.rotation = item.rotation;
    // Mirroring goes into the sign of the scale, since `size` already holds the final extent.
    s.scale = {item.flipX ? -1.f : 1.f, item.flipY ? -1.f : 1.f};
    s.size = size;
    s.tint = item.color;
    s.layering = layering;
    s.clip = clip;
}

void AppendLabel(const uikit::UiDrawItem& item, float u, DrawList& list) {
    LabelItem& l = list.AddLabel();
    l.text = item.text;  // reuses the slot's buffer
    l.fontSize = item.fontSize * u;
    l.color = item.color;
    l.position = item.centre * u;
    l.box = item.size * u;
    l.align = static_cast<HAlign>(item.hAlign);
    l.valign = static_cast<VAlign>(item.vAlign);
    l.wrap = item.wrap;
    l.layering = {Space::Screen, item.canvasOrder, 0};
    l.clip = ClipOf(item, u);
}

// AppendLabel casts alignments by number, so the build stops here if the last values of the two
// sets of enums drift apart.
static_assert(static_cast<int>(HAlign::Right) == static_cast<int>(uikit::HAlign::Right) &&
              static_cast<int>(VAlign::Bottom) == static_cast<int>(uikit::VAlign::Bottom));

}  // namespace

void UiOverlay::AppendItem(const uikit::UiDrawItem& item, SpriteId sprite, float u,
                           DrawList& list) {
    if (item.kind == uikit::UiDrawItem::Kind::Label) {
        if (!item.text.empty()) AppendLabel(item, u, list);
    } else {
        AppendImage(item, sprite, u, list);
    }
}

namespace {

// A plain rectangle that hides everything under it on a w x h screen.
bool HidesTheScreen(const uikit::UiDrawItem& item, float w, float h) {
    // Each condition rules out something that could let the scene show through. A named sprite may
    // have clear parts, and the bounds of a turned rectangle reach further than what it paints.
    return item.kind == uikit::UiDrawItem::Kind::Image && item.sprite.empty() &&
           item.color.a >= 1.f && !item.clipped && item.rotation == 0.f &&
           (item.fill == uikit::Image::Fill::None || item.fillAmount >= 1.f) &&
           item.bounds.min.x <= 0.f && item.bounds.min.y <= 0.f && item.bounds.max().x >= w &&
           item.bounds.max().y >= h;
}

}  // namespace

void UiOverlay::AppendTo(DrawList& list) {
    items.clear();
    coversScreen = false;
    // Leaves before the division by the height further down. The getters then report no items and
    // no cover.
    if (engine.screenHeight() <= 0) return;
    uikit::CollectDrawItems(engine, items);
    // Pictures hidden under a full-screen backdrop would only take room in the raster cache
    // from the ones on show.
    std::size_t from = 0;
    const auto w = static_cast<float>(engine.screenWidth());
    const auto h = static_cast<float>(engine.screenHeight());
    // Going backwards finds the last cover in the list, which leaves out the most. The cover
    // itself is still drawn, as the loop below starts at it.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (HidesTheScreen(items[i], w, h)) {
            from = i;
            coversScreen = true;
            break;
        }
    }
    const float u = kCanvasSize.y / static_cast<float>(engine.screenHeight());
    // Has to run before the names are compared below, which looks up the remembered ids in the
    // library.
    if (shownGeneration != Sprites().generation()) {
        for (SpriteId& s : shown) s = kNoSprite;
        shownGeneration = Sprites().generation();
    }
    // The vector grows but does not shrink, so ids past the end of a shorter list are kept for
    // when it is long again.
    if (shown.size() < items.size()) shown.resize(items.size());
    for (std::size_t i = from; i < items.size(); ++i) {
        const uikit::UiDrawItem& item = items[i];
        SpriteId sprite = kNoSprite;
        if (item.kind == uikit::UiDrawItem::Kind::Image && !item.sprite.empty()) {
            // Compared with the library's copy of the name: a new picture in this place
            // copies nothing.
            SpriteId& last = shown[i];
            if (last == kNoSprite || Sprites().Info(last).name != item.sprite)
                last = Sprites().Intern(item.sprite);
            sprite = last;
        }
        AppendItem(item, sprite, u, list);
    }
}

}  // namespace render
