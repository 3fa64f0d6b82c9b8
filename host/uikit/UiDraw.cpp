#include <cmath>

#include "host/anim/Appearance.h"
#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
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
    if (memo.placedStamp == frames.stamp && frames.stamp != 0) return memo.placed;
    const tree::Frame& f = frames.own;
    const engine::Affine& m = f.toScreen;
    tree::Placement& p = memo.placed;
    p.centre = m.Apply(f.rect.centre());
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
    UiDrawItem& item = cx.out.emplace_back();
    item.kind = kind;
    Place(item, f, p);
    item.color = color;
    item.canvasOrder = cx.canvasOrder;
    item.canvasScale = cx.canvasScale;
    item.source = &o;
    return item;
}

void Visit(const engine::SceneObject& o, const tree::Frames& parent, bool isCanvas, Context& cx) {
    if (!o.activeInHierarchy()) return;
    // Nothing in this walk adds components, so the element's memory stays where it is.
    const tree::Frames& frames = isCanvas ? parent : tree::FramesOf(o, parent);
    const tree::Frame& own = frames.own;
    if (own.alpha <= kInvisible) return;
    if (!isCanvas) {
        ElementParts scratch;
        const ElementParts& parts = PartsOf(o, scratch);
        engine::Color tint;
        if (parts.control && parts.control->isActiveAndEnabled())
            tint = parts.control->visualTint();
        // A skeleton's skin dresses interface figures as it does world ones.
        const anim::Appearance* look = parts.appearance;
        if (look != nullptr) tint = tint * look->tint;
        const tree::Placement* placed =
            parts.graphicCount > 0 ? &PlacementOf(parts, frames) : nullptr;
        const bool outside =
            own.clipped && placed && own.clip.Intersect(placed->bounds).size.x <= 0.f;
        for (size_t g = 0; g < parts.graphicCount && !outside; ++g) {
            const Graphic* graphic = parts.graphics[g];
            if (!graphic->isActiveAndEnabled()) continue;
            engine::Color col = graphic->color * tint;
            col.a *= own.alpha;
            if (col.a <= kInvisible) continue;
            if (const Image* img = As<Image>(graphic, engine::Component::Kind::Image)) {
                UiDrawItem& item = Add(cx, o, own, *placed, col, UiDrawItem::Kind::Image);
                item.sprite = look != nullptr && !look->sprite.empty() ? look->sprite : img->sprite;
                item.fill = img->fillMethod;
                item.fillAmount = img->fillAmount;
                item.preserveAspect = img->preserveAspect;
            } else if (const Label* lbl = As<Label>(graphic, engine::Component::Kind::Label)) {
                if (lbl->text.empty()) continue;
                UiDrawItem& item = Add(cx, o, own, *placed, col, UiDrawItem::Kind::Label);
                const engine::Affine& m = own.toScreen;
                item.text = lbl->text;
                item.font = lbl->font;
                // The walk knows the label's width: no second walk up to its canvas for it.
                const float room = parts.rect != nullptr ? own.rect.size.x : 0.f;
                const float height = parts.rect != nullptr ? own.rect.size.y : 0.f;
                item.fontSize =
                    lbl->FittedFontSizeIn(room, height) * std::sqrt(m.c * m.c + m.d * m.d);
                item.hAlign = lbl->hAlign;
                item.vAlign = lbl->vAlign;
                item.wrap = lbl->wrap;
            }
        }
    }
    for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), frames, false, cx);
}

}  // namespace

void CollectDrawItems(Canvas& canvas, std::vector<UiDrawItem>& out) {
    Layout::Run(canvas);
    Context cx{out, canvas.sortOrder, canvas.scaleFactor()};
    Visit(canvas.object(), tree::CanvasFrames(canvas), true, cx);
}

void CollectDrawItems(engine::Engine& engine, std::vector<UiDrawItem>& out) {
    static thread_local std::vector<Canvas*> canvases;
    tree::RootCanvases(engine, canvases);
    for (Canvas* c : canvases) CollectDrawItems(*c, out);
}

}  // namespace uikit
