/*
 * Flattens a canvas's tree of elements into a list of draw items in screen pixels. After the
 * layout pass, Visit() walks down from the canvas, handing each element's frame (matrix, clip,
 * alpha) to its children, and adds items for the element's graphics before going deeper, so
 * children land on top. Under high contrast a label gets a plate first and its colour is replaced.
 * Placements are remembered per element and reused while the frame's stamp stays the same.
 */
#include <cmath>

#include "host/anim/Appearance.h"
#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Contrast.h"
#include "host/uikit/Control.h"
#include "host/uikit/ElementParts.h"
#include "host/uikit/Graphic.h"
#include "host/uikit/Layout.h"
#include "host/uikit/UiDrawItem.h"
#include "host/uikit/UiTree.h"

namespace uikit {
namespace {

constexpr float kInvisible = 0.001f;

struct Context {
    std::vector<UiDrawItem>& out;
    int canvasOrder;
    float canvasScale;
};

// Where an element's drawing goes: worked out once for each new frame of the element.
const tree::Placement& PlacementOf(const ElementParts& parts, const tree::Frames& frames) {
    tree::FrameMemo& memo = parts.frame;
    // A stamp of 0 never counts as a match, so such a frame is worked out afresh.
    if (memo.placedStamp == frames.stamp && frames.stamp != 0) return memo.placed;
    const tree::Frame& f = frames.own;
    const engine::Affine& m = f.toScreen;
    tree::Placement& p = memo.placed;
    p.centre = m.Apply(f.rect.centre());
    // The lengths of the matrix's two axis vectors are the scales. For a quarter turn at scale 2,
    // (a, b) = (0, 2) and (c, d) = (-2, 0), giving 2 and 2, a determinant of 4 and a rotation of
    // 90.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = std::sqrt(m.c * m.c + m.d * m.d);
    const float det = m.a * m.d - m.b * m.c;
    p.size = {f.rect.size.x * sx, f.rect.size.y * sy};
    p.rotation = std::atan2(m.b, m.a) * engine::kRadToDeg;
    // A mirrored frame shows as a flip on x (with the rotation taking care of the rest).
    p.flipX = det < 0.f;
    p.bounds = tree::ScreenBox(f);
    memo.placedStamp = frames.stamp;
    return p;
}

void Place(UiDrawItem& item, const tree::Frame& f, const tree::Placement& p) {
    item.centre = p.centre;
    item.size = p.size;
    item.rotation = p.rotation;
    item.flipX = p.flipX;
    item.flipY = false;
    item.bounds = p.bounds;
    item.clipped = f.clipped;
    item.clip = f.clip;
}

// The kind tag covers the kinds the game derives too.
template <class T>
const T* As(const Graphic* g, engine::Component::Kind kind) {
    return g->kind() == kind ? static_cast<const T*>(g) : nullptr;
}

UiDrawItem& Add(Context& cx, const engine::SceneObject& o, const tree::Frame& f,
                const tree::Placement& p, engine::Color color, UiDrawItem::Kind kind) {
    // The returned reference points into the output vector, so finish with it before adding
    // another item, which may move the storage.
    UiDrawItem& item = cx.out.emplace_back();
    item.kind = kind;
    Place(item, f, p);
    item.color = color;
    item.canvasOrder = cx.canvasOrder;
    item.canvasScale = cx.canvasScale;
    item.source = &o;
    return item;
}

// True when a later sibling of `o` shows the same text.
bool RepeatedLater(const engine::SceneObject& o, std::string_view text) {
    const engine::SceneObject* parent = o.parent();
    if (parent == nullptr) return false;
    bool after = false;
    for (size_t i = 0; i < parent->childCount(); ++i) {
        const engine::SceneObject& c = parent->child(i);
        if (&c == &o) {
            after = true;
        } else if (after && c.activeInHierarchy()) {
            const Label* other = c.GetComponent<Label>();
            if (other != nullptr && other->text == text) return true;
        }
    }
    return false;
}

// The plate behind a text under high contrast: the text's own extent in its box, where its
// alignment puts it, with a margin.
void AddPlate(Context& cx, const engine::SceneObject& o, const tree::Frame& f,
              const tree::Placement& p, const Label& label, float fitted, engine::Color color) {
    const engine::Affine& m = f.toScreen;
    const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    // The preferred size is scaled by how far the font was fitted: 40 fitted to 30 gives 0.75.
    const float shrink = label.fontSize > 0.f ? fitted / label.fontSize : 1.f;
    const float tw = std::min(p.size.x, label.PreferredWidth() * shrink * sx);
    const float th = label.PreferredHeight() * shrink * sy;
    const float em = fitted * sy;
    // Offset of the text's centre from the box's centre: a left-aligned text of 80 in a box of 200
    // gives -60, so it spans -100 to -20. Below, y points up, so a top alignment gives a positive
    // offset.
    const float ox = label.hAlign == HAlign::Left    ? (tw - p.size.x) * 0.5f
                     : label.hAlign == HAlign::Right ? (p.size.x - tw) * 0.5f
                                                     : 0.f;
    const float oy = label.vAlign == VAlign::Top      ? (p.size.y - th) * 0.5f
                     : label.vAlign == VAlign::Bottom ? (th - p.size.y) * 0.5f
                                                      : 0.f;
    // Starts as a copy of the element's placement, clip included, with no sprite, so it shows as a
    // plain rectangle.
    UiDrawItem& plate = Add(cx, o, f, p, color, UiDrawItem::Kind::Image);
    const float r = p.rotation * engine::kDegToRad;
    // The offset was taken along the box's own axes and has to turn with it.
    plate.centre = p.centre + engine::Vec2{ox * std::cos(r) - oy * std::sin(r),
                                           ox * std::sin(r) + oy * std::cos(r)};
    // The margin is a quarter of an em at each side and a tenth above and below.
    plate.size = {tw + 0.5f * em, th + 0.2f * em};
    const engine::Vec2 half = plate.size * 0.5f;
    plate.bounds = {plate.centre - half, plate.size};
}

void Visit(const engine::SceneObject& o, const tree::Frames& parent, bool isCanvas, Context& cx) {
    if (!o.activeInHierarchy()) return;
    // Nothing in this walk adds components, so the element's memory stays where it is.
    const tree::Frames& frames = isCanvas ? parent : tree::FramesOf(o, parent);
    const tree::Frame& own = frames.own;
    // Leaves the whole subtree out, not just this element.
    if (own.alpha <= kInvisible) return;
    // The canvas object itself draws nothing; it only passes its frame on.
    if (!isCanvas) {
        ElementParts scratch;
        const ElementParts& parts = PartsOf(o, scratch);
        engine::Color tint;
        if (parts.control && parts.control->isActiveAndEnabled())
            tint = parts.control->visualTint();
        // A skeleton's skin dresses interface figures as it does world ones.
        const anim::Appearance* look = parts.appearance;
        if (look != nullptr) tint = tint * look->tint;
        // Elements without graphics skip the placement work; the pointer stays null, and the loop
        // below does not run for them.
        const tree::Placement* placed =
            parts.graphicCount > 0 ? &PlacementOf(parts, frames) : nullptr;
        // Only this element's own graphics are dropped when outside the clip; its children are
        // still visited, as they may reach back inside.
        const bool outside =
            own.clipped && placed && own.clip.Intersect(placed->bounds).size.x <= 0.f;
        for (size_t g = 0; g < parts.graphicCount && !outside; ++g) {
            const Graphic* graphic = parts.graphics[g];
            if (!graphic->isActiveAndEnabled()) continue;
            engine::Color col = graphic->color * tint;
            // Fades multiply: a colour at 0.5 in an element at 0.5 is drawn at 0.25.
            col.a *= own.alpha;
            if (col.a <= kInvisible) continue;
            if (const Image* img = As<Image>(graphic, engine::Component::Kind::Image)) {
                UiDrawItem& item = Add(cx, o, own, *placed, col, UiDrawItem::Kind::Image);
                // A sprite set on the appearance takes precedence over the image's own.
                item.sprite = look != nullptr && !look->sprite.empty() ? look->sprite : img->sprite;
                item.fill = img->fillMethod;
                item.fillAmount = img->fillAmount;
                item.preserveAspect = img->preserveAspect;
            } else if (const Label* lbl = As<Label>(graphic, engine::Component::Kind::Label)) {
                if (lbl->text.empty()) continue;
                const engine::Affine& m = own.toScreen;
                // The walk knows the label's width: no second walk up to its canvas for it.
                const float room = parts.rect != nullptr ? own.rect.size.x : 0.f;
                const float height = parts.rect != nullptr ? own.rect.size.y : 0.f;
                const float fitted = lbl->FittedFontSizeIn(room, height);
                if (HighContrast()) {
                    // A text's outline or shadow, drawn as the same text under it: the plate
                    // takes its place.
                    if (RepeatedLater(o, lbl->text)) continue;
                    const ContrastedText c = Contrasted(col);
                    // The plate fades with the element, not with the text's own colour.
                    AddPlate(cx, o, own, *placed, *lbl, fitted,
                             c.plate.WithAlpha(c.plate.a * tint.a * own.alpha));
                    col = c.text;
                }
                // Added after the plate, so the text is drawn over it.
                UiDrawItem& item = Add(cx, o, own, *placed, col, UiDrawItem::Kind::Label);
                item.text = lbl->text;
                item.font = lbl->font;
                // Text height follows the vertical scale: a fitted size of 40 at scale 1.5 becomes
                // 60 pixels.
                item.fontSize = fitted * std::sqrt(m.c * m.c + m.d * m.d);
                item.hAlign = lbl->hAlign;
                item.vAlign = lbl->vAlign;
                item.wrap = lbl->Wraps();
            }
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), frames, false, cx);
}

}  // namespace

void CollectDrawItems(Canvas& canvas, std::vector<UiDrawItem>& out) {
    // Must come first: the frames read below depend on the positions and sizes it sets.
    Layout::Run(canvas);
    Context cx{out, canvas.sortOrder, canvas.scaleFactor()};
    Visit(canvas.object(), tree::CanvasFrames(canvas), true, cx);
}

void CollectDrawItems(engine::Engine& engine, std::vector<UiDrawItem>& out) {
    // Kept between calls to reuse its storage, one list per thread. Items are appended to the
    // output, which is not cleared here, so the caller empties it between frames.
    static thread_local std::vector<Canvas*> canvases;
    tree::RootCanvases(engine, canvases);
    for (Canvas* c : canvases) CollectDrawItems(*c, out);
}

}  // namespace uikit
