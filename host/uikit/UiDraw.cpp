#include <cmath>

#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Control.h"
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

void Place(UiDrawItem& item, const tree::Frame& f) {
    const engine::Affine& m = f.toScreen;
    item.centre = m.Apply(f.rect.centre());
    const float sx = std::sqrt(m.a * m.a + m.b * m.b);
    const float sy = std::sqrt(m.c * m.c + m.d * m.d);
    const float det = m.a * m.d - m.b * m.c;
    item.size = {f.rect.size.x * sx, f.rect.size.y * sy};
    item.rotation = std::atan2(m.b, m.a) * engine::kRadToDeg;
    // A mirrored frame shows as a flip on x (with the rotation taking care of the rest).
    item.flipX = det < 0.f;
    item.flipY = false;
    item.bounds = tree::ScreenBox(f);
    item.clipped = f.clipped;
    item.clip = f.clip;
}

void Visit(const engine::SceneObject& o, const tree::Frame& parent, bool isCanvas, Context& cx) {
    if (!o.activeInHierarchy()) return;
    tree::Frame own = isCanvas ? parent : tree::ChildFrame(o, parent);
    if (own.alpha <= kInvisible) return;
    if (!isCanvas) {
        engine::Color tint;
        for (const auto& c : o.components())
            if (const auto* ctl = dynamic_cast<const Control*>(c.get()))
                if (ctl->isActiveAndEnabled()) tint = tint * ctl->visualTint();
        const bool outside = own.clipped && own.clip.Intersect(tree::ScreenBox(own)).size.x <= 0.f;
        for (const auto& c : o.components()) {
            if (outside || !c->isActiveAndEnabled()) continue;
            if (const auto* img = dynamic_cast<const Image*>(c.get())) {
                engine::Color col = img->color * tint;
                col.a *= own.alpha;
                if (col.a <= kInvisible) continue;
                UiDrawItem& item = cx.out.emplace_back();
                item.kind = UiDrawItem::Kind::Image;
                Place(item, own);
                item.color = col;
                item.sprite = img->sprite;
                item.fill = img->fillMethod;
                item.fillAmount = img->fillAmount;
                item.preserveAspect = img->preserveAspect;
                item.canvasOrder = cx.canvasOrder;
                item.canvasScale = cx.canvasScale;
                item.source = &o;
            } else if (const auto* lbl = dynamic_cast<const Label*>(c.get())) {
                engine::Color col = lbl->color * tint;
                col.a *= own.alpha;
                if (col.a <= kInvisible || lbl->text.empty()) continue;
                UiDrawItem& item = cx.out.emplace_back();
                item.kind = UiDrawItem::Kind::Label;
                Place(item, own);
                item.color = col;
                item.text = lbl->text;
                item.font = lbl->font;
                const engine::Affine& m = own.toScreen;
                item.fontSize = lbl->fontSize * std::sqrt(m.c * m.c + m.d * m.d);
                item.hAlign = lbl->hAlign;
                item.vAlign = lbl->vAlign;
                item.wrap = lbl->wrap;
                item.canvasOrder = cx.canvasOrder;
                item.canvasScale = cx.canvasScale;
                item.source = &o;
            }
        }
    }
    tree::Frame forChildren = tree::ChildClip(o, own);
    for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), forChildren, false, cx);
}

}  // namespace

void CollectDrawItems(Canvas& canvas, std::vector<UiDrawItem>& out) {
    Layout::Run(canvas);
    Context cx{out, canvas.sortOrder, canvas.scaleFactor()};
    Visit(canvas.object(), tree::CanvasFrame(canvas), true, cx);
}

void CollectDrawItems(engine::Engine& engine, std::vector<UiDrawItem>& out) {
    static thread_local std::vector<Canvas*> canvases;
    tree::RootCanvases(engine, canvases);
    for (Canvas* c : canvases) CollectDrawItems(*c, out);
}

}  // namespace uikit
