/*
 * Sorts an object's components by interface role in one walk and caches the result, so later
 * lookups need little more than a component count. PartsOf looks first for a RectTransform, which
 * holds its own cached parts, and otherwise uses a memo stored on the object. Both caches call
 * Fill again when the count differs, and callers get a reference to the cache itself, so its
 * contents can change under them.
 */
#include "host/uikit/ElementParts.h"

#include <memory>

#include "host/anim/Appearance.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Control.h"
#include "host/uikit/Graphic.h"
#include "host/uikit/LayoutGroup.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/ScrollSnap.h"
#include "host/uikit/Slider.h"

namespace uikit {

// Resetting first matters on a refresh, because the walk fills only null slots and appends to the
// arrays. In a single slot the first match wins.
void ElementParts::Fill(const engine::SceneObject& o) {
    *this = ElementParts{};
    componentCount = o.components().size();
    for (const auto& owned : o.components()) {
        engine::Component* c = owned.get();
        if (auto* r = dynamic_cast<RectTransform*>(c)) {
            if (!rect) rect = r;
        } else if (auto* a = dynamic_cast<anim::Appearance*>(c)) {
            if (!appearance) appearance = a;
        } else if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (graphicCount < kMax) graphics[graphicCount++] = g;
        } else if (auto* s = dynamic_cast<ScrollSnap*>(c)) {
            if (!scroll) scroll = s;
        } else if (auto* lg = dynamic_cast<LayoutGroup*>(c)) {
            if (!group) group = lg;
        } else if (auto* cv = dynamic_cast<Canvas*>(c)) {
            if (!canvas) canvas = cv;
        }
        if (auto* ctl = dynamic_cast<Control*>(c)) {
            if (!control) control = ctl;
            if (auto* sl = dynamic_cast<Slider*>(c); sl && !slider) slider = sl;
        }
        // Tested apart from the chain above, since a RectSizeListener is not itself a Component
        // and may be mixed into one already sorted.
        if (auto* l = dynamic_cast<RectSizeListener*>(c); l && listenerCount < kMax) {
            listenerComponents[listenerCount] = c;
            listeners[listenerCount++] = l;
        }
    }
}

namespace {
struct PartsMemo final : engine::SceneObject::Memo {
    ElementParts parts;
};
}  // namespace

void PrepareParts(const engine::SceneObject& root) {
    ElementParts scratch;
    PartsOf(root, scratch);
    for (size_t i = 0; i < root.childCount(); ++i) PrepareParts(root.child(i));
}

const ElementParts& PartsOf(const engine::SceneObject& o, ElementParts& /*scratch*/) {
    for (const auto& owned : o.components()) {
        if (owned->kind() == engine::Component::Kind::RectTransform)
            return static_cast<const RectTransform&>(*owned).parts();
    }
    // No RectTransform: the object keeps them itself, found again only when a component comes.
    auto* memo = static_cast<PartsMemo*>(o.memo());  // the interface is the memo's one user
    if (!memo) {
        auto made = std::make_unique<PartsMemo>();
        memo = made.get();
        o.SetMemo(std::move(made));
    }
    // A new memo's count starts at the largest size_t, so this also does the first fill.
    if (memo->parts.componentCount != o.components().size()) memo->parts.Fill(o);
    return memo->parts;
}

}  // namespace uikit
