/*
 * Copies the child's size onto this object's own box every frame, and leaves it alone while either
 * one is missing.
 */
#include "ui/SizeFitter.h"

namespace ui {

void SizeFitter::FirstFrame() {
    rectTransform = object().GetComponent<uikit::RectTransform>();
}

void SizeFitter::Frame() {
    uikit::RectTransform* own = rectTransform.Get();
    const uikit::RectTransform* child = childTransform.Get();
    if (own == nullptr || child == nullptr) return;
    own->SetSize(child->size());
}

}  // namespace ui
