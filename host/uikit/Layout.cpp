#include "host/uikit/Layout.h"

#include <vector>

#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/LayoutGroup.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/ScrollSnap.h"
#include "host/uikit/Slider.h"
#include "host/uikit/UiTree.h"

namespace uikit {
namespace {

void Visit(engine::SceneObject& o, const tree::Frame& parent, bool isCanvas) {
    if (!o.activeInHierarchy()) return;
    // Before the children: what places them.
    for (const auto& c : o.components()) {
        if (auto* s = dynamic_cast<ScrollSnap*>(c.get())) {
            if (s->isActiveAndEnabled()) s->PlacePages();
        } else if (auto* sl = dynamic_cast<Slider*>(c.get())) {
            sl->UpdateVisuals();
        }
    }
    tree::Frame own = isCanvas ? parent : tree::ChildFrame(o, parent);
    tree::Frame forChildren = tree::ChildClip(o, own);
    for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), forChildren, false);
    // After the children: groups size themselves from what their children became.
    for (const auto& c : o.components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c.get()))
            if (g->isActiveAndEnabled()) g->Arrange();
    if (auto* rt = o.GetComponent<RectTransform>()) {
        const engine::Vec2 size = rt->size();
        const bool known = rt->lastSize.x >= 0.f;
        const bool changed = known && (size.x != rt->lastSize.x || size.y != rt->lastSize.y);
        rt->lastSize = size;
        if (changed) {
            for (size_t i = 0; i < o.components().size(); ++i) {
                auto* l = dynamic_cast<RectSizeListener*>(o.components()[i].get());
                if (l && o.components()[i]->isActiveAndEnabled()) l->RectSizeChanged();
            }
        }
    }
}

}  // namespace

void Layout::Run(Canvas& canvas) {
    Visit(canvas.object(), tree::CanvasFrame(canvas), true);
}

void Layout::RunAll(engine::Engine& engine) {
    static thread_local std::vector<Canvas*> canvases;
    tree::RootCanvases(engine, canvases);
    for (Canvas* c : canvases) Run(*c);
}

void Layout::Rebuild(RectTransform& rect) {
    if (Canvas* c = rect.canvas()) Run(*c);
}

void Layout::MarkForRebuild(RectTransform&) {}

}  // namespace uikit
