#include "host/uikit/Layout.h"

#include <vector>

#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/ElementParts.h"
#include "host/uikit/LayoutGroup.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/ScrollSnap.h"
#include "host/uikit/Slider.h"
#include "host/uikit/UiTree.h"

namespace uikit {
namespace {

// Only rectangles: what the pass places and sizes needs no screen matrix, which drawing works
// out (and remembers) afterwards.
void Visit(engine::SceneObject& o, const Rect& parent, bool isCanvas) {
    if (!o.activeInHierarchy()) return;
    ElementParts scratch;
    const ElementParts& parts = PartsOf(o, scratch);
    // Before the children: what places them.
    if (parts.scroll && parts.scroll->isActiveAndEnabled()) parts.scroll->PlacePages();
    if (parts.slider) parts.slider->UpdateVisuals();
    const Rect own = isCanvas ? parent : tree::ChildRect(parts.rect, parent);
    for (size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i), own, false);
    if (isCanvas) return;
    // After the children: groups size themselves from what their children became.
    if (parts.group && parts.group->isActiveAndEnabled()) parts.group->ArrangeIn(parent);
    if (RectTransform* rt = parts.rect) {
        const engine::Vec2 size = tree::ChildRect(rt, parent).size;
        const bool known = rt->lastSize.x >= 0.f;
        const bool changed = known && (size.x != rt->lastSize.x || size.y != rt->lastSize.y);
        rt->lastSize = size;
        if (!changed) return;
        // Copied, since a listener may add components (and so refresh the parts).
        ElementParts heard = parts;
        for (size_t i = 0; i < heard.listenerCount; ++i)
            if (heard.listenerComponents[i]->isActiveAndEnabled())
                heard.listeners[i]->RectSizeChanged();
    }
}

}  // namespace

void Layout::Run(Canvas& canvas) {
    Visit(canvas.object(), tree::CanvasFrame(canvas).rect, true);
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
