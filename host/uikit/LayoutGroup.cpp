#include "host/uikit/LayoutGroup.h"

#include "host/engine/SceneObject.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/UiTree.h"

namespace uikit {

void LayoutGroup::Arrange() {
    auto* own = object().GetComponent<RectTransform>();
    tree::Frame frame;
    if (!own || !tree::Resolve(object(), frame)) return;
    const bool vertical = axis == Axis::Vertical;
    const Rect r = frame.rect;

    // The length first, so that a fitted element is sized before its children are placed.
    float length = vertical ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    int placed = 0;
    for (size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& child = object().child(i);
        const auto* rt = child.GetComponent<RectTransform>();
        if (!child.activeSelf() || !rt) continue;
        length += (placed ? spacing : 0.f) + (vertical ? rt->size().y : rt->size().x);
        ++placed;
    }
    Rect box = r;
    if (fitContent) {
        own->SetSizeAlongAxis(vertical ? 1 : 0, length);
        if (!tree::Resolve(object(), frame)) return;
        box = frame.rect;
    }

    // Children are anchored at the top left corner of the element.
    const float innerAcross = vertical ? box.size.x - paddingLeft - paddingRight
                                       : box.size.y - paddingTop - paddingBottom;
    float cursor = vertical ? paddingTop : paddingLeft;
    for (size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& child = object().child(i);
        auto* rt = child.GetComponent<RectTransform>();
        if (!child.activeSelf() || !rt) continue;
        engine::Vec2 size = rt->size();
        float across = vertical ? size.x : size.y;
        if (stretchAcross) across = innerAcross;
        const float slack = innerAcross - across;
        const float shift = align == Align::Start    ? 0.f
                            : align == Align::Center ? slack * 0.5f
                                                     : slack;
        engine::Vec2 min;  // the child's bottom-left corner relative to `corner`
        if (vertical) {
            size.x = across;
            min = {paddingLeft + shift, -(cursor + size.y)};
            cursor += size.y + spacing;
        } else {
            size.y = across;
            min = {cursor, -(paddingTop + shift + size.y)};
            cursor += size.x + spacing;
        }
        rt->anchorMin = rt->anchorMax = {0.f, 1.f};
        rt->sizeDelta = size;
        rt->anchoredPosition = {min.x + rt->pivot.x * size.x, min.y + rt->pivot.y * size.y};
    }
}

}  // namespace uikit
