#pragma once

#include "host/engine/Color.h"
#include "host/engine/Component.h"
#include "host/engine/Math.h"

namespace uikit {

namespace detail {
struct PressAccess;
}

// Something a finger presses: buttons, toggles, sliders. The interface's touch routing calls
// these moments; positions are screen pixels.
class Control : public engine::Component {
  public:
    bool interactable = true;

    // Held down with the finger over it.
    bool pressed() const { return pressed_; }
    // Drawing and layout read these: a press shrinks the element a little and tints it.
    virtual float visualScale() const { return 1.f; }
    virtual engine::Color visualTint() const { return {}; }

  protected:
    Control() = default;
    Control(const Control& other) : engine::Component(other), interactable(other.interactable) {}

    virtual void PressBegan(engine::Vec2 /*screenPx*/) {}
    virtual void PressMoved(engine::Vec2 /*screenPx*/, bool /*inside*/) {}
    virtual void PressEnded(engine::Vec2 /*screenPx*/, bool /*inside*/) {}
    virtual void PressCancelled() {}
    // True for a control that follows the finger itself (a slider), so a scroll list around it
    // does not take the drag away.
    virtual bool keepsDrags() const { return false; }

  private:
    friend struct detail::PressAccess;
    bool pressed_ = false;
};

}  // namespace uikit
