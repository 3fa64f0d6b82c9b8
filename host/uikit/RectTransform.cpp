/*
 * Converts between the sizes callers think in and the anchor-relative values an element stores.
 * The setters write only those stored fields, while the getters work out the current frame through
 * the tree at each call.
 */
#include "host/uikit/RectTransform.h"

#include "host/uikit/Canvas.h"
#include "host/uikit/UiTree.h"

namespace uikit {

// With left 10, right 30 and a centred pivot, sizeDelta.x is -40 and anchoredPosition.x is 5 - 15
// = -10.
void RectTransform::Stretch(float left, float right, float bottom, float top) {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // The pivot's place follows from the two margins on each axis.
    anchoredPosition = {left * (1.f - pivot.x) - right * pivot.x,
                        bottom * (1.f - pivot.y) - top * pivot.y};
}

void RectTransform::SetSize(engine::Vec2 size) {
    SetSizeAlongAxis(0, size.x);
    SetSizeAlongAxis(1, size.y);
}

void RectTransform::SetSizeAlongAxis(int axis, float size) {
    tree::Frame parent;
    engine::Vec2 parentSize;
    if (object().parent() && tree::Resolve(*object().parent(), parent))
        parentSize = parent.rect.size;
    // An element anchored across a parent 400 wide and asked for 300 stores -100.
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
}

Rect RectTransform::rect() const {
    tree::Frame f;
    if (tree::Resolve(object(), f)) return f.rect;
    // With no frame to be had, the anchors are ignored and the pivot sits at the origin.
    return {{-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y}, sizeDelta};
}

engine::Affine RectTransform::screenMatrix() const {
    tree::Frame f;
    tree::Resolve(object(), f);
    return f.toScreen;
}

Rect RectTransform::screenRect() const {
    tree::Frame f;
    if (!tree::Resolve(object(), f)) return {};
    return tree::ScreenBox(f);
}

Canvas* RectTransform::canvas() const {
    return const_cast<Canvas*>(tree::RootCanvasOf(object()));
}

}  // namespace uikit
