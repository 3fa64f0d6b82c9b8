#pragma once

#include <functional>
#include <vector>

#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Control.h"

namespace uikit {

// A pressable element: it shrinks a little and darkens while held, and runs its click
// operations when the finger is lifted over it. A button that is not interactable takes the
// touch (it is still part of the interface) but does nothing and shows `disabledTint`.
class Button : public engine::ComponentOf<Button, Control> {
  public:
    float pressedScale = 0.93f;
    float feedbackSeconds = 0.08f;  // real time, so buttons answer while the game is paused
    engine::Color normalTint{1.f, 1.f, 1.f, 1.f};
    engine::Color pressedTint{0.85f, 0.85f, 0.85f, 1.f};
    engine::Color disabledTint{0.75f, 0.75f, 0.75f, 0.6f};

    Button() = default;
    Button(const Button&) = default;

    // A plain operation. It is copied with the button as it is, so one that captures a
    // component of a template still points at the template's: bind those with the form below.
    void OnClick(std::function<void()> operation);
    // `method` of `target`, held by handle: when the button's object is copied with the target
    // inside the copy, the copy's button calls the copy's component.
    template <class T>
    void OnClick(T& target, void (T::*method)()) {
        clicks_.push_back({engine::Handle<engine::Component>(&target),
                           [method](engine::Component& c) { (static_cast<T&>(c).*method)(); },
                           nullptr});
    }
    void ClearClickOperations() { clicks_.clear(); }
    size_t clickOperationCount() const { return clicks_.size(); }

    // Runs the click as a lifted finger would (nothing when not interactable).
    void Click();

    float visualScale() const override { return scale_; }
    engine::Color visualTint() const override;

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void PressEnded(engine::Vec2 screenPx, bool inside) override;
    void Frame() override;
    void Disabled() override;
    // What a click does before the operations run; a toggle flips here.
    virtual void Clicked() {}

  private:
    struct Operation {
        engine::Handle<engine::Component> target;  // empty for a plain operation
        std::function<void(engine::Component&)> bound;
        std::function<void()> plain;
    };
    std::vector<Operation> clicks_;
    float scale_ = 1.f;
};

}  // namespace uikit
