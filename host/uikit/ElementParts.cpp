#include "host/uikit/ElementParts.h"

#include <typeinfo>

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
        if (auto* l = dynamic_cast<RectSizeListener*>(c); l && listenerCount < kMax) {
            listenerComponents[listenerCount] = c;
            listeners[listenerCount++] = l;
        }
    }
}

const ElementParts& PartsOf(const engine::SceneObject& o, ElementParts& scratch) {
    for (const auto& owned : o.components()) {
        // An exact type test: far cheaper than a cast, and a RectTransform is never derived.
        if (typeid(*owned) == typeid(RectTransform))
            return static_cast<const RectTransform&>(*owned).parts();
    }
    scratch.Fill(o);
    return scratch;
}

}  // namespace uikit
