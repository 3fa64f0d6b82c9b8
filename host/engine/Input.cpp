/*
 * Collects raw touch, key and gamepad events between frames and turns them into one steady picture
 * of the frame. The event methods tell the listener first; touches, keys and actions then wait in
 * pending fields until Latch moves them into the fields the frame reads, while a pad's own state
 * changes at once. Closing the input claims live touches and blanks the frame's presses, and Latch
 * repeats that for each frame that starts closed. SaveState and RestoreState go through the same
 * fields in the same order, and Apply sends a recorded event back through the event methods.
 */
#include "host/engine/Input.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
    // A cancel brings no position of its own, so it reports the last one Latch recorded.
    TouchEvent(0, TouchPhase::Cancelled, pointerPosition_);
}
void Input::TouchEvent(int id, TouchPhase phase, Vec2 p) {
    Tell(InputEvent::Kind::Touch, static_cast<uint8_t>(phase), id, p);
    pending_.push_back({id, phase, p});
}

void Input::Claim(int touchId) {
    for (Touch& t : touches_)
        if (t.id == touchId) t.claimed = true;
}

bool Input::Claimed(int touchId) const {
    for (const Touch& t : touches_)
        if (t.id == touchId) return t.claimed;
    // An id that is not among the live touches reads as unclaimed.
    return false;
}

void Input::Close() {
    closed_ = true;
    HideThisFrame();
}

// Shared by Close, which acts in the middle of a frame, and Latch, which acts at its start. held_
// is left alone, so a key still down is not taken for a new press once the input opens again.
void Input::HideThisFrame() {
    for (Touch& t : touches_) t.claimed = true;
    DropKeysThisFrame();
    captured_.reset();
    pointerWentDown_ = false;
    pointerHeld_ = false;
    padAdded_ = padRemoved_ = false;
}

void Input::KeyPressed(Key key) {
    Tell(InputEvent::Kind::KeyPressed, static_cast<uint8_t>(key), 0, {});
    // Held keys do not repeat: a second press without a release is the same press.
    if (held_[Index(key)]) return;
    if (capturing_) {
        capturing_ = false;
        // Returning after this keeps the press out of pressedPending_, so Latch sets neither
        // KeyDown nor an action for it. The button is only a filler here, as isKey is true.
        capturedPending_ = Press{true, key, PadButton::A};
        return;
    }
    pressedPending_[Index(key)] = true;
}
void Input::KeyReleased(Key key) {
    Tell(InputEvent::Kind::KeyReleased, static_cast<uint8_t>(key), 0, {});
    // Only noted here: held_ changes in Latch, so KeyHeld gives one answer for the whole frame.
    releasedPending_[Index(key)] = true;
}

// Finds the pad, or adds it on first mention. The reference points into pads_, so it must not be
// kept across a later add or removal.
Input::Pad& Input::PadState(int pad) {
    for (Pad& p : pads_)
        if (p.id == pad) return p;
    pads_.push_back({});
    pads_.back().id = pad;
    return pads_.back();
}

void Input::PadAdded(int pad) {
    Tell(InputEvent::Kind::PadAdded, 0, pad, {});
    PadState(pad);
    padAddedPending_ = true;
}

void Input::PadRemoved(int pad) {
    Tell(InputEvent::Kind::PadRemoved, 0, pad, {});
    const auto known = std::erase_if(pads_, [pad](const Pad& p) { return p.id == pad; });
    // Removing a pad that was not known does not show up in the frame.
    if (known > 0) padRemovedPending_ = true;
}

void Input::SentAway() {
    Tell(InputEvent::Kind::SentAway, 0, 0, {});
    sentAwayPending_ = true;
}

void Input::PadButtonPressed(int pad, PadButton button) {
    Tell(InputEvent::Kind::PadPressed, static_cast<uint8_t>(button), pad, {});
    Pad& p = PadState(pad);
    bool& held = p.held[static_cast<size_t>(button)];
    if (held) return;
    // Set before the capture check, so a repeat of the captured button is ignored until its
    // release.
    held = true;
    steering_ = true;
    if (capturing_) {
        capturing_ = false;
        capturedPending_ = Press{false, Key::W, button};
        return;
    }
    // Pad buttons turn into actions as they arrive, with the bindings of that moment; keys do so
    // in Latch.
    if (const auto action = bindings_.ActionOfPad(button))
        actionsPending_[static_cast<size_t>(*action)] = true;
}

void Input::PadButtonReleased(int pad, PadButton button) {
    Tell(InputEvent::Kind::PadReleased, static_cast<uint8_t>(button), pad, {});
    PadState(pad).held[static_cast<size_t>(button)] = false;
}

void Input::PadAxisMoved(int pad, PadAxis axis, float value) {
    // The listener gets the value as reported, before the clamp; playing it back clamps it the
    // same way.
    Tell(InputEvent::Kind::PadAxis, static_cast<uint8_t>(axis), pad, {value, 0.f});
    Pad& p = PadState(pad);
    value = std::clamp(value, -1.f, 1.f);
    (axis == PadAxis::LeftX ? p.stick.x : p.stick.y) = value;
    // The larger axis counts, not the length of the vector: x 0.5 with y 0.5 stays under
    // kStickPush and does not hop.
    const float reach = std::max(std::abs(p.stick.x), std::abs(p.stick.y));
    // A reach of 0.6 hops, a following 0.5 and 0.6 do nothing, 0.2 arms the stick again, and the
    // next 0.6 hops once more.
    if (p.stickPushed) {
        if (reach < kStickRelease) p.stickPushed = false;
        return;
    }
    if (reach < kStickPush) return;
    p.stickPushed = true;
    steering_ = true;
    // The stronger axis picks the direction and a tie goes to the horizontal one: x -0.6 with y
    // 0.3 is Left.
    const Action hop = std::abs(p.stick.x) >= std::abs(p.stick.y)
                           ? (p.stick.x > 0 ? Action::Right : Action::Left)
                           : (p.stick.y > 0 ? Action::Up : Action::Down);
    actionsPending_[static_cast<size_t>(hop)] = true;
}

// The order of steps matters: old touches are aged before new events are applied, keys are settled
// before the actions that read down_, and the closed case comes last so that it can hide what the
// steps before it set.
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
                // Skips the position update too: the next Latch applies the end, so a tap pressed
                // and lifted between two frames is Began in one and Ended in the next.
                continue;
            } else {
                it->phase = e.phase;
            }
            // Sums the steps of the frame: from x 100, moves to 110 and then 125 give 10 + 15 =
            // 25.
            it->deltaPosition += e.position - it->position;
            it->position = e.position;
        }
        if (e.id == 0) pointerPosition_ = e.position;
    }
    // The carried events become the first of the next frame, ahead of whatever arrives later; the
    // clear then drops the ones just applied.
    pending_.swap(carry_);
    carry_.clear();
    // Read from the finished touches, so a pointer whose end was carried over still counts as held
    // this frame.
    pointerHeld_ = std::any_of(touches_.begin(), touches_.end(), [](const Touch& t) {
        return t.id == 0 && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
    });

    for (size_t i = 0; i < down_.size(); ++i) {
        // A key pressed and released between two frames gives down_ true and held_ false: the
        // press is still seen, and the release, applied last, decides held_.
        down_[i] = pressedPending_[i];
        if (pressedPending_[i]) held_[i] = true;
        if (releasedPending_[i]) held_[i] = false;
        pressedPending_[i] = releasedPending_[i] = false;
    }

    movesTaken_ = false;
    // Starts from what the pads asked for; the keys below only add to it, so either device can ask
    // for an action.
    actions_ = actionsPending_;
    actionsPending_.fill(false);
    // The keyboard's share of the actions: the player's keys and the fixed ones.
    for (size_t a = 0; a < kActions; ++a)
        if (down_[Index(bindings_.keys[a])]) actions_[a] = true;
    constexpr std::pair<Key, Action> kFixed[] = {{Key::ArrowUp, Action::Up},
                                                 {Key::ArrowDown, Action::Down},
                                                 {Key::ArrowLeft, Action::Left},
                                                 {Key::ArrowRight, Action::Right},
                                                 {Key::Escape, Action::Back}};
    for (const auto& [key, action] : kFixed)
        if (down_[Index(key)]) actions_[static_cast<size_t>(action)] = true;
    // Taken and emptied in one step, so a captured press lasts a single frame.
    captured_ = std::exchange(capturedPending_, std::nullopt);
    padAdded_ = padAddedPending_;
    padRemoved_ = padRemovedPending_;
    padAddedPending_ = padRemovedPending_ = false;
    // Not hidden by what takes this frame's input: going away is no press for it to keep.
    sentAway_ = std::exchange(sentAwayPending_, false);
    // The events were still worked through above, so touches, held keys and pads stay current
    // while closed. Hiding also clears pointerWentDown_, so a press made while closed does not end
    // steering_.
    if (closed_) {
        HideThisFrame();
        return;
    }
    // The pointer wins over a pad used since the last frame, whichever of the two came first.
    if (pointerWentDown_) steering_ = false;
}

// Codes are checked before the cast because key and button codes go on to index arrays; one out of
// range is dropped silently. The event methods tell the listener as usual, so one that listens
// during playback hears these events too.
void Input::Apply(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Touch:
            if (e.code <= static_cast<uint8_t>(TouchPhase::Cancelled))
                TouchEvent(e.id, static_cast<TouchPhase>(e.code), e.value);
            break;
        case InputEvent::Kind::KeyPressed:
            if (e.code < static_cast<uint8_t>(Key::Count)) KeyPressed(static_cast<Key>(e.code));
            break;
        case InputEvent::Kind::KeyReleased:
            if (e.code < static_cast<uint8_t>(Key::Count)) KeyReleased(static_cast<Key>(e.code));
            break;
        case InputEvent::Kind::PadAdded:
            PadAdded(e.id);
            break;
        case InputEvent::Kind::PadRemoved:
            PadRemoved(e.id);
            break;
        case InputEvent::Kind::PadPressed:
            if (e.code < static_cast<uint8_t>(PadButton::Count))
                PadButtonPressed(e.id, static_cast<PadButton>(e.code));
            break;
        case InputEvent::Kind::PadReleased:
            if (e.code < static_cast<uint8_t>(PadButton::Count))
                PadButtonReleased(e.id, static_cast<PadButton>(e.code));
            break;
        case InputEvent::Kind::PadAxis:
            if (e.code <= static_cast<uint8_t>(PadAxis::LeftY))
                PadAxisMoved(e.id, static_cast<PadAxis>(e.code), e.value.x);
            break;
        case InputEvent::Kind::SentAway:
            SentAway();
            break;
        case InputEvent::Kind::Count:
            break;
    }
}

namespace {

// The state's own little byte form: fixed-width little-endian fields, counts bounded.
class StateWriter {
  public:
    explicit StateWriter(std::vector<uint8_t>& out) : out_(out) {}
    void U8(uint8_t v) { out_.push_back(v); }
    void U32(uint32_t v) {
        // Lowest byte first and by shifts, so the result does not depend on the host's byte order:
        // 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float v) {
        uint32_t bits;
        // Stores the bit pattern rather than a rounded number, so a position or stick value reads
        // back exactly.
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void V2(Vec2 v) {
        F32(v.x);
        F32(v.y);
    }
    template <size_t N>
    void Flags(const std::array<bool, N>& a) {
        for (bool b : a) U8(b ? 1 : 0);
    }
    // With its length first: the lists of keys and buttons grow.
    template <size_t N>
    void SizedFlags(const std::array<bool, N>& a) {
        // One byte is enough: the longest list, the keys, has 48 entries.
        U8(static_cast<uint8_t>(N));
        Flags(a);
    }

  private:
    std::vector<uint8_t>& out_;
};

// Reads what StateWriter wrote. A failure sticks: ok_ never turns true again and a read past the
// end gives 0, so a caller may read on and check once at the end.
class StateReader {
  public:
    explicit StateReader(std::span<const uint8_t> in) : in_(in) {}
    bool ok() const { return ok_; }
    bool done() const { return at_ == in_.size(); }
    uint8_t U8() {
        if (at_ >= in_.size()) {
            ok_ = false;
            return 0;
        }
        return in_[at_++];
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(U8()) << (8 * i);
        return v;
    }
    float F32() {
        const uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    Vec2 V2() {
        const float x = F32();
        return {x, F32()};
    }
    bool B() {
        const uint8_t v = U8();
        // The writer stores flags as 0 or 1, so another value marks the bytes as no saved state.
        if (v > 1) ok_ = false;
        return v == 1;
    }
    template <size_t N>
    void Flags(std::array<bool, N>& a) {
        for (bool& b : a) b = B();
    }
    // Before form 3 the lists had `before` entries and no length.
    template <size_t N>
    void SizedFlags(std::array<bool, N>& a, uint8_t form, size_t before) {
        // A form 2 key list is 11 flags with no length; a form 3 one is the length 48 and then 48
        // flags. A shorter list leaves the remaining entries as they were, and a longer one fails.
        const size_t n = form >= 3 ? U8() : before;
        if (n > N) ok_ = false;
        for (size_t i = 0; i < n && i < N && ok_; ++i) a[i] = B();
    }
    // A count no larger than what a frame's input could hold.
    size_t Count() {
        const uint32_t n = U32();
        // Keeps a damaged count from growing a list without end. Once anything has failed the
        // answer is 0, so later loops are skipped.
        if (n > 256) ok_ = false;
        return ok_ ? n : 0;
    }

  private:
    std::span<const uint8_t> in_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Form 2 added the sent-away flags; a form 1 state reads with them clear. Form 3 gives the
// lengths of the key and pad button lists, which grew.
constexpr uint8_t kStateForm = 3;
// The list sizes of forms 1 and 2. They must not follow the enums as those grow, or old states
// would be read out of step.
constexpr size_t kKeysBefore3 = 11;
constexpr size_t kPadButtonsBefore3 = 7;

}  // namespace

// The order of the fields is the format: a change here needs the same change in RestoreState, and
// a new form if older states are still to be read.
void Input::SaveState(std::vector<uint8_t>& out) const {
    StateWriter w(out);
    w.U8(kStateForm);
    for (const auto* list : {&pending_, &carry_}) {
        w.U32(static_cast<uint32_t>(list->size()));
        for (const RawTouch& t : *list) {
            // The id is cast to unsigned here and back on reading, so a negative id survives.
            w.U32(static_cast<uint32_t>(t.id));
            w.U8(static_cast<uint8_t>(t.phase));
            w.V2(t.position);
        }
    }
    w.U32(static_cast<uint32_t>(touches_.size()));
    for (const Touch& t : touches_) {
        w.U32(static_cast<uint32_t>(t.id));
        w.U8(static_cast<uint8_t>(t.phase));
        w.V2(t.position);
        w.V2(t.deltaPosition);
        w.U8(t.claimed ? 1 : 0);
    }
    w.U8(closed_ ? 1 : 0);
    w.SizedFlags(down_);
    w.SizedFlags(held_);
    w.SizedFlags(pressedPending_);
    w.SizedFlags(releasedPending_);
    w.U8(pointerWentDown_ ? 1 : 0);
    w.U8(pointerHeld_ ? 1 : 0);
    w.V2(pointerPosition_);
    w.U32(static_cast<uint32_t>(pads_.size()));
    for (const Pad& p : pads_) {
        w.U32(static_cast<uint32_t>(p.id));
        w.V2(p.stick);
        w.U8(p.stickPushed ? 1 : 0);
        w.SizedFlags(p.held);
    }
    // Written without a length, so one more Action would shift all that follows and calls for a
    // new form.
    w.Flags(actions_);
    w.Flags(actionsPending_);
    for (bool b : {padAdded_, padRemoved_, padAddedPending_, padRemovedPending_, steering_,
                   sentAway_, sentAwayPending_})
        w.U8(b ? 1 : 0);
}

bool Input::RestoreState(std::span<const uint8_t> bytes) {
    StateReader r(bytes);
    // Everything is read into a separate Input, so a failure at any point leaves this one
    // untouched.
    Input s;
    const uint8_t form = r.U8();
    if (form < 1 || form > kStateForm) return false;
    auto phase = [&r] {
        const uint8_t p = r.U8();
        return static_cast<TouchPhase>(p <= static_cast<uint8_t>(TouchPhase::Cancelled) ? p : 0);
    };
    for (auto* list : {&s.pending_, &s.carry_}) {
        for (size_t i = 0, n = r.Count(); i < n && r.ok(); ++i) {
            RawTouch t{};
            t.id = static_cast<int>(r.U32());
            t.phase = phase();
            t.position = r.V2();
            list->push_back(t);
        }
    }
    for (size_t i = 0, n = r.Count(); i < n && r.ok(); ++i) {
        Touch t;
        t.id = static_cast<int>(r.U32());
        t.phase = phase();
        t.position = r.V2();
        t.deltaPosition = r.V2();
        t.claimed = r.B();
        s.touches_.push_back(t);
    }
    s.closed_ = r.B();
    r.SizedFlags(s.down_, form, kKeysBefore3);
    r.SizedFlags(s.held_, form, kKeysBefore3);
    r.SizedFlags(s.pressedPending_, form, kKeysBefore3);
    r.SizedFlags(s.releasedPending_, form, kKeysBefore3);
    s.pointerWentDown_ = r.B();
    s.pointerHeld_ = r.B();
    s.pointerPosition_ = r.V2();
    for (size_t i = 0, n = r.Count(); i < n && r.ok(); ++i) {
        Pad p;
        p.id = static_cast<int>(r.U32());
        p.stick = r.V2();
        p.stickPushed = r.B();
        r.SizedFlags(p.held, form, kPadButtonsBefore3);
        s.pads_.push_back(p);
    }
    r.Flags(s.actions_);
    r.Flags(s.actionsPending_);
    for (bool* b :
         {&s.padAdded_, &s.padRemoved_, &s.padAddedPending_, &s.padRemovedPending_, &s.steering_})
        *b = r.B();
    if (form >= 2)
        for (bool* b : {&s.sentAway_, &s.sentAwayPending_}) *b = r.B();
    // Bytes left over fail just as missing ones do: the length must match the form exactly.
    if (!r.ok() || !r.done()) return false;
    // The listener is who listens to this input, and the bindings are the player's: neither is
    // part of what it holds.
    s.listener_ = listener_;
    s.bindings_ = bindings_;
    // Not written by SaveState, so it is carried over as well; the move would otherwise end a
    // capture in progress.
    s.capturing_ = capturing_;
    *this = std::move(s);
    return true;
}

}  // namespace engine
