/*
 * Runs a button's click operations and eases its scale while it is held. A lifted finger reaches
 * Click through PressEnded only when still inside.
 */
#include "host/uikit/Button.h"

#include <algorithm>

#include "host/engine/Engine.h"

namespace uikit {

void Button::OnClick(std::function<void()> operation) {
    clicks_.push_back({{}, nullptr, std::move(operation)});
}

// `Clicked` runs before the copy is taken, so operations it adds belong to this click.
void Button::Click() {
    if (!interactable) return;
    Clicked();
    // An operation may add or clear operations, or destroy the panel: work from a copy.
    std::vector<Operation> run = clicks_;
    for (Operation& op : run) {
        if (op.plain) {
            op.plain();
        } else if (engine::Component* c = op.target.Get()) {
            op.bound(*c);
        }
    }
}

engine::Color Button::visualTint() const {
    if (!interactable) return disabledTint;
    return pressed() ? pressedTint : normalTint;
}

void Button::Handles(engine::HandleVisitor& map) {
    for (Operation& op : clicks_) map(op.target);
}

void Button::PressEnded(engine::Vec2, bool inside) {
    if (inside) Click();
}

void Button::Frame() {
    const float target = pressed() && interactable ? pressedScale : 1.f;
    if (feedbackSeconds <= 0.f) {
        scale_ = target;
        return;
    }
    // The full travel takes `feedbackSeconds`: at the defaults a 0.016 s frame moves 0.07 * 0.016
    // / 0.08 = 0.014, a fifth of the way.
    const float step = std::abs(1.f - pressedScale) * engine().time().realDelta() / feedbackSeconds;
    scale_ = engine::MoveTowards(scale_, target, step);
}

void Button::Disabled() {
    scale_ = 1.f;
}

}  // namespace uikit
