/*
 * Stores the on/off state and shows or hides the graphic to match, at creation and on each set,
 * before any listener is told.
 */
#include "host/uikit/Toggle.h"

namespace uikit {

void Toggle::SetIsOn(bool value, bool notify) {
    const bool changed = value != isOn_;
    isOn_ = value;
    if (engine::SceneObject* g = graphic.Get()) g->SetActive(isOn_);
    if (changed && notify && onValueChanged) onValueChanged(isOn_);
}

void Toggle::Handles(engine::HandleVisitor& map) {
    Button::Handles(map);
    map(graphic);
}

void Toggle::Created() {
    if (engine::SceneObject* g = graphic.Get()) g->SetActive(isOn_);
}

}  // namespace uikit
