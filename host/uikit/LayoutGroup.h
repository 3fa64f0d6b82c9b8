#pragma once

#include "host/engine/Component.h"
#include "host/uikit/Rect.h"

namespace uikit {

// Stacks the active children of its element in a row or a column (in child order: left to
// right, or top to bottom), each at its own size, with padding and spacing; optionally
// stretches them across and grows the element to hold them all.
class LayoutGroup : public engine::ComponentOf<LayoutGroup> {
  public:
    enum class Axis { Horizontal, Vertical };
    enum class Align { Start, Center, End };  // across the stacking axis

    Axis axis = Axis::Vertical;
    float spacing = 0.f;
    float paddingLeft = 0.f, paddingRight = 0.f, paddingTop = 0.f, paddingBottom = 0.f;
    Align align = Align::Center;
    bool stretchAcross = false;  // children fill the element across the axis
    bool fitContent = false;     // the element's length along the axis follows its children

    // Places the children now (the layout pass calls it, children first).
    void Arrange();
    // The same, given the rectangle of the element's parent.
    void ArrangeIn(const Rect& parentRect);
};

}  // namespace uikit
