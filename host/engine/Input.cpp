#include "host/engine/Input.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void Input::PointerDown(Vec2 p) {
    TouchEvent(0, TouchPhase::Began, p);
}
void Input::PointerMove(Vec2 p) {
    TouchEvent(0, TouchPhase::Moved, p);
}
void Input::PointerUp(Vec2 p) {
    TouchEvent(0, TouchPhase::Ended, p);
}
void Input::PointerCancel() {
    TouchEvent(0, TouchPhase::Cancelled, pointerPosition_);
}
void Input::TouchEvent(int id, TouchPhase phase, Vec2 p) {
    pending_.push_back({id, phase, p});
}

void Input::Claim(int touchId) {
    for (Touch& t : touches_)
        if (t.id == touchId) t.claimed = true;
}

bool Input::Claimed(int touchId) const {
    for (const Touch& t : touches_)
        if (t.id == touchId) return t.claimed;
    return false;
}

void Input::Close() {
    closed_ = true;
    HideThisFrame();
}

void Input::HideThisFrame() {
    for (Touch& t : touches_) t.claimed = true;
    DropKeysThisFrame();
    pointerWentDown_ = false;
    pointerHeld_ = false;
    padAdded_ = padRemoved_ = false;
}

void Input::KeyPressed(Key key) {
    // Held keys do not repeat: a second press without a release is the same press.
    if (!held_[Index(key)]) pressedPending_[Index(key)] = true;
}
void Input::KeyReleased(Key key) {
    releasedPending_[Index(key)] = true;
}

Input::Pad& Input::PadState(int pad) {
    for (Pad& p : pads_)
        if (p.id == pad) return p;
    pads_.push_back({});
    pads_.back().id = pad;
    return pads_.back();
}

void Input::PadAdded(int pad) {
    PadState(pad);
    padAddedPending_ = true;
}

void Input::PadRemoved(int pad) {
    const auto known = std::erase_if(pads_, [pad](const Pad& p) { return p.id == pad; });
    if (known > 0) padRemovedPending_ = true;
}

void Input::PadButtonPressed(int pad, PadButton button) {
    Pad& p = PadState(pad);
    bool& held = p.held[static_cast<size_t>(button)];
    if (held) return;
    held = true;
    static constexpr std::array<Action, static_cast<size_t>(PadButton::Count)> kActionOf = {
        Action::Confirm, Action::Back, Action::Pause, Action::Up,
        Action::Down,    Action::Left, Action::Right};
    actionsPending_[static_cast<size_t>(kActionOf[static_cast<size_t>(button)])] = true;
    steering_ = true;
}

void Input::PadButtonReleased(int pad, PadButton button) {
    PadState(pad).held[static_cast<size_t>(button)] = false;
}

void Input::PadAxisMoved(int pad, PadAxis axis, float value) {
    Pad& p = PadState(pad);
    value = std::clamp(value, -1.f, 1.f);
    (axis == PadAxis::LeftX ? p.stick.x : p.stick.y) = value;
    const float reach = std::max(std::abs(p.stick.x), std::abs(p.stick.y));
    if (p.stickPushed) {
        if (reach < kStickRelease) p.stickPushed = false;
        return;
    }
    if (reach < kStickPush) return;
    p.stickPushed = true;
    steering_ = true;
    const Action hop = std::abs(p.stick.x) >= std::abs(p.stick.y)
                           ? (p.stick.x > 0 ? Action::Right : Action::Left)
                           : (p.stick.y > 0 ? Action::Up : Action::Down);
    actionsPending_[static_cast<size_t>(hop)] = true;
}

void Input::Latch() {
    // Touches that ended last frame are gone; the rest are stationary unless an event moves them.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended ||
                                             t.phase == TouchPhase::Cancelled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    pointerWentDown_ = false;
    for (const RawTouch& e : pending_) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.id == e.id; });
        if (e.phase == TouchPhase::Began) {
            if (it != touches_.end()) {
                // A new press of a finger already down: treat as a fresh touch.
                it->phase = TouchPhase::Began;
                it->position = e.position;
                it->deltaPosition = {};
                it->claimed = false;
            } else {
                touches_.push_back({e.id, TouchPhase::Began, e.position, {}});
            }
            if (e.id == 0) pointerWentDown_ = true;
        } else if (it != touches_.end()) {
            // A touch that began this frame keeps Began even if it also moved.
            if (e.phase == TouchPhase::Moved) {
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            } else if (it->phase == TouchPhase::Began) {
                // Down and up within one frame: every reader sees the touch begin first.
                carry_.push_back(e);
                continue;
            } else {
                it->phase = e.phase;
            }
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
        }
        if (e.id == 0) pointerPosition_ = e.position;
    }
    pending_.swap(carry_);
    carry_.clear();
    pointerHeld_ = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
        return t.id == 0 && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
    });

    for (size_t i = 0; i < down_.size(); ++i) {
        down_[i] = pressedPending_[i];
        if (pressedPending_[i]) held_[i] = true;
        if (releasedPending_[i]) held_[i] = false;
        pressedPending_[i] = releasedPending_[i] = false;
    }

    movesTaken_ = false;
    actions_ = actionsPending_;
    actionsPending_.fill(false);
    // The keyboard's share of the actions.
    constexpr std::pair<Key, Action> kKeyActions[] = {
        {Key::W, Action::Up},    {Key::S, Action::Down},        {Key::A, Action::Left},
        {Key::D, Action::Right}, {Key::Enter, Action::Confirm}, {Key::Escape, Action::Back}};
    for (const auto& [key, action] : kKeyActions)
        if (down_[Index(key)]) actions_[static_cast<size_t>(action)] = true;
    padAdded_ = padAddedPending_;
    padRemoved_ = padRemovedPending_;
    padAddedPending_ = padRemovedPending_ = false;
    if (closed_) {
        HideThisFrame();
        return;
    }
    if (pointerWentDown_) steering_ = false;
}

}  // namespace engine
