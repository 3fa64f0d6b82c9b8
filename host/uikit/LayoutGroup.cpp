/*
 * Stacks child elements by rewriting their anchors, sizes and positions. Arrange resolves the
 * parent's frame and hands its rectangle to ArrangeIn, which walks the children twice: once to add
 * up the length, which may resize the element itself, and once to place them. Inactive children
 * and those without a RectTransform take no room in either walk.
 */
#include "host/uikit/LayoutGroup.h"

#include "host/engine/SceneObject.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/UiTree.h"

namespace uikit {

void LayoutGroup::Arrange() {
    tree::Frame parent;
    if (!object().parent() || !tree::Resolve(*object().parent(), parent)) return;
    ArrangeIn(parent.rect);
}

void LayoutGroup::ArrangeIn(const Rect& parentRect) {
    ElementParts scratch;
    RectTransform* own = PartsOf(object(), scratch).rect;
    if (!own) return;
    const bool vertical = axis == Axis::Vertical;
    const int along = vertical ? 1 : 0;
    Rect box = tree::ChildRect(own, parentRect);
    auto sizeOf = [&](const engine::SceneObject& child) -> const RectTransform* {
        if (!child.activeSelf()) return nullptr;
        ElementParts childScratch;
        return PartsOf(child, childScratch).rect;
    };

    // The length first, so that a fitted element is sized before its children are placed.
    float length = vertical ? paddingTop + paddingBottom : paddingLeft + paddingRight;
    int placed = 0;
    for (size_t i = 0; i < object().childCount(); ++i) {
        const RectTransform* rt = sizeOf(object().child(i));
        if (!rt) continue;
        const engine::Vec2 size = tree::ChildRect(rt, box).size;
        // Spacing goes only between children: paddings of 10 and 10, spacing 5 and heights 40 and
        // 60 give 20 + 40 + 5 + 60 = 125.
        length += (placed ? spacing : 0.f) + (vertical ? size.y : size.x);
        ++placed;
    }
    if (fitContent) {
        // The anchored span already supplies part of the length, so sizeDelta holds only the rest:
        // a length of 125 with a span of 100 stores 25.
        const float span =
            (vertical ? own->anchorMax.y - own->anchorMin.y : own->anchorMax.x - own->anchorMin.x) *
            (vertical ? parentRect.size.y : parentRect.size.x);
        (along == 1 ? own->sizeDelta.y : own->sizeDelta.x) = length - span;
        // The box must be taken again, or the children would be placed against the size from
        // before the fit.
        box = tree::ChildRect(own, parentRect);
    }

    // Children are anchored at the top left corner of the element.
    const float innerAcross = vertical ? box.size.x - paddingLeft - paddingRight
                                       : box.size.y - paddingTop - paddingBottom;
    float cursor = vertical ? paddingTop : paddingLeft;
    for (size_t i = 0; i < object().childCount(); ++i) {
        engine::SceneObject& child = object().child(i);
        auto* rt = const_cast<RectTransform*>(sizeOf(child));
        if (!rt) continue;
        engine::Vec2 size = tree::ChildRect(rt, box).size;
        float across = vertical ? size.x : size.y;
        if (stretchAcross) across = innerAcross;
        // Zero when stretched, so align then has no effect. It goes negative for a child wider
        // than the room: -60 centred shifts it by -30, overhanging both sides equally.
        const float slack = innerAcross - across;
        const float shift = align == Align::Start    ? 0.f
                            : align == Align::Center ? slack * 0.5f
                                                     : slack;
        engine::Vec2 min;  // the child's bottom-left corner relative to the top-left corner
        if (vertical) {
            size.x = across;
            // Y points up, so going down the column is negative: with the cursor at 10, a child 40
            // high has its bottom at -50, and a pivot of 0.5 puts anchoredPosition.y at -30.
            min = {paddingLeft + shift, -(cursor + size.y)};
            cursor += size.y + spacing;
        } else {
            size.y = across;
            min = {cursor, -(paddingTop + shift + size.y)};
            cursor += size.x + spacing;
        }
        // With both anchors on one point, sizeDelta is the whole size, so the next pass reads back
        // the size written here.
        rt->anchorMin = rt->anchorMax = {0.f, 1.f};
        rt->sizeDelta = size;
        rt->anchoredPosition = {min.x + rt->pivot.x * size.x, min.y + rt->pivot.y * size.y};
    }
}

}  // namespace uikit
