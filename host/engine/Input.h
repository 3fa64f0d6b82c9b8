#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/engine/Math.h"

namespace engine {

// The first eleven are the keys the game has always had (recordings keep their codes); the
// rest are there for the player to choose as controls.
// clang-format off
enum class Key : uint8_t {
    W, A, S, D, Space, T, Escape, F11, Enter, F5, F3,
    B, C, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, U, V, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    ArrowUp, ArrowDown, ArrowLeft, ArrowRight, Tab, Backspace,
    Count
};
// clang-format on
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

// What the player asks for, whatever the device: by default the keyboard's W, A, S, D (and
// always the arrows), Enter, Escape and P, or a gamepad's D-pad and left stick, A, B and Start;
// the player may choose other keys and buttons (Bindings).
enum class Action : uint8_t { Up, Down, Left, Right, Confirm, Back, Pause, Count };

// The gamepad buttons the game listens to, named by their place on a standard pad.
// The first seven are the ones the game has always had (recordings keep their codes).
enum class PadButton : uint8_t {
    A,
    B,
    Start,
    Up,
    Down,
    Left,
    Right,
    X,
    Y,
    LeftShoulder,
    RightShoulder,
    Back,
    Count
};
enum class PadAxis : uint8_t { LeftX, LeftY };

// Screen positions are in pixels with the origin at the bottom left and y pointing up, so that
// "up" on screen is +y as it is in the world.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;
    Vec2 deltaPosition;
    // Taken by the interface (it began over a button or a panel): game gestures skip it. Kept for
    // the touch's whole life; a new press of the same finger starts unclaimed.
    bool claimed = false;
};

constexpr size_t kActionCount = static_cast<size_t>(Action::Count);

// Which key and which pad button ask for each action. Each action has exactly one of each and
// no two actions share one, so a change can never leave an action out of reach. Besides these,
// the arrows always hop their way, Escape always goes back and the left stick always steers.
// Names and rules: Bindings.h.
struct Bindings {
    std::array<Key, kActionCount> keys{Key::W,     Key::S,      Key::A, Key::D,
                                       Key::Enter, Key::Escape, Key::P};
    std::array<PadButton, kActionCount> pads{PadButton::Up,    PadButton::Down, PadButton::Left,
                                             PadButton::Right, PadButton::A,    PadButton::B,
                                             PadButton::Start};

    Key KeyOf(Action a) const { return keys[static_cast<size_t>(a)]; }
    PadButton PadOf(Action a) const { return pads[static_cast<size_t>(a)]; }
    // The action a key or a button asks for here, if any (the fixed keys included).
    std::optional<Action> ActionOfKey(Key key) const;
    std::optional<Action> ActionOfPad(PadButton button) const;
    // Each action has its own key and button, and no key the game keeps for itself.
    bool Valid() const;

    bool operator==(const Bindings&) const = default;
};

// One raw event as a backend reported it, in a form a recording keeps and plays back.
struct InputEvent {
    enum class Kind : uint8_t {
        Touch,
        KeyPressed,
        KeyReleased,
        PadAdded,
        PadRemoved,
        PadPressed,
        PadReleased,
        PadAxis,
        SentAway,
        Count
    };
    Kind kind = Kind::Touch;
    // The key, the touch's phase, the pad's button or axis.
    uint8_t code = 0;
    // The touch's or the pad's id.
    int32_t id = 0;
    // The touch's position, or the axis' value in x.
    Vec2 value;
};

// Hears every raw event the moment it is reported, before the input has read it and before
// anything could take it.
class InputListener {
  public:
    virtual ~InputListener() = default;
    virtual void Heard(const InputEvent& event) = 0;
};

// What the player did this frame. Backends (the window, the headless runner, tests) report raw
// events between frames; the engine latches them at the start of the next frame, so all
// components of one frame see the same input.
class Input {
  public:
    // Raw events.
    void PointerDown(Vec2 screenPx);
    void PointerMove(Vec2 screenPx);
    void PointerUp(Vec2 screenPx);
    void PointerCancel();
    void KeyPressed(Key key);
    void KeyReleased(Key key);
    // A touch of another finger (the window reports real touch screens this way).
    void TouchEvent(int id, TouchPhase phase, Vec2 screenPx);
    // Gamepads, each by the id its backend gives it. A pad that sends a button or an axis is
    // known from then on even if its arrival was never reported.
    void PadAdded(int pad);
    void PadRemoved(int pad);
    void PadButtonPressed(int pad, PadButton button);
    void PadButtonReleased(int pad, PadButton button);
    // An axis of the left stick in [-1, 1]: x to the right, y up.
    void PadAxisMoved(int pad, PadAxis axis, float value);
    // The game went out of the player's sight (a hidden tab, a minimised window).
    void SentAway();

    // The stick hops once when it is pushed past kStickPush and again only after it came back
    // under kStickRelease: a held stick is one hop, and a shaky thumb near the edge is not two.
    static constexpr float kStickPush = 0.55f;
    static constexpr float kStickRelease = 0.3f;

    // This frame.
    const std::vector<Touch>& touches() const { return closed_ ? none_ : touches_; }
    int touchCount() const { return static_cast<int>(touches().size()); }
    const Touch& touch(int i) const { return touches()[static_cast<size_t>(i)]; }
    bool KeyDown(Key key) const { return down_[Index(key)]; }
    bool KeyHeld(Key key) const { return held_[Index(key)]; }
    // The action was asked for this frame, by a key or a pad.
    bool ActionDown(Action action) const { return actions_[static_cast<size_t>(action)]; }
    // Pads connected now, and whether one was unplugged or plugged in this frame.
    int padCount() const { return static_cast<int>(pads_.size()); }
    bool PadRemovedThisFrame() const { return padRemoved_; }
    bool PadAddedThisFrame() const { return padAdded_; }
    // The game was sent out of sight since the last frame: the run should wait for the player.
    bool SentAwayThisFrame() const { return sentAway_; }
    // The player steers with a pad since the pointer last went down: the interface shows where
    // its focus is.
    bool Steering() const { return steering_; }
    // The keys steer too, from where the interface says they do.
    void SteeringWithKeys() { steering_ = true; }
    // The primary pointer (mouse button or first touch).
    bool PointerWentDown() const { return pointerWentDown_; }
    bool PointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPosition_; }

    // Which keys and buttons ask for which action; the defaults until told otherwise.
    void SetBindings(const Bindings& bindings) { bindings_ = bindings; }
    const Bindings& bindings() const { return bindings_; }

    // The next key or pad button pressed is the interface's alone (a controls page choosing
    // one): it asks for no action and shows in no KeyDown; Captured() tells it, for one frame.
    struct Press {
        bool isKey = true;
        Key key = Key::W;
        PadButton button = PadButton::A;
    };
    void CaptureNextPress() { capturing_ = true; }
    void StopCapture() { capturing_ = false; }
    bool capturing() const { return capturing_; }
    const std::optional<Press>& Captured() const { return captured_; }

    // Marks a live touch as the interface's; no effect on an unknown id.
    void Claim(int touchId);
    bool Claimed(int touchId) const;
    // The primary pointer is down on the interface.
    bool PointerClaimed() const { return Claimed(0); }

    // The keys pressed this frame reach nobody after this call (an overlay that takes all input
    // calls it before the game reads the keys).
    void DropKeysThisFrame() {
        down_.fill(false);
        actions_.fill(false);
    }

    // A popup took this frame's moves and confirm: the run does not hop on them. The popup
    // (and whatever waits on it) still reads them; Escape and pause are not taken.
    void TakeMovesThisFrame() { movesTaken_ = true; }
    bool MovesTaken() const { return movesTaken_; }

    // Closed, nobody hears anything: no key, action, touch or pad change is reported, from
    // this moment on. A touch alive while closed stays the interface's for the rest of its
    // life, so no gesture or button sees half of it after the input opens again.
    void Close();
    void Open() { closed_ = false; }
    bool closed() const { return closed_; }

    // Called by the engine at the start of a frame.
    void Latch();

    // One listener at most; null stops listening.
    void Listen(InputListener* listener) { listener_ = listener; }
    // Reports a recorded event as its backend once did.
    void Apply(const InputEvent& event);
    // Everything the input holds between frames (held keys, live touches, pads, events not yet
    // latched), so that a recording can start from it; Restore is false on bytes it did not
    // write, and then changes nothing.
    void SaveState(std::vector<uint8_t>& out) const;
    bool RestoreState(std::span<const uint8_t> bytes);

  private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    void HideThisFrame();
    void Tell(InputEvent::Kind kind, uint8_t code, int id, Vec2 value) {
        if (listener_) listener_->Heard({kind, code, id, value});
    }
    InputListener* listener_ = nullptr;
    struct RawTouch {
        int id;
        TouchPhase phase;
        Vec2 position;
    };
    std::vector<RawTouch> pending_;
    std::vector<RawTouch> carry_;
    std::vector<Touch> touches_;
    static inline const std::vector<Touch> none_{};
    bool closed_ = false;
    std::array<bool, static_cast<size_t>(Key::Count)> down_{};
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressedPending_{};
    std::array<bool, static_cast<size_t>(Key::Count)> releasedPending_{};
    bool pointerWentDown_ = false;
    bool pointerHeld_ = false;
    Vec2 pointerPosition_;

    struct Pad {
        int id = 0;
        Vec2 stick;
        bool stickPushed = false;
        std::array<bool, static_cast<size_t>(PadButton::Count)> held{};
    };
    Pad& PadState(int pad);
    static constexpr size_t kActions = static_cast<size_t>(Action::Count);
    std::vector<Pad> pads_;
    std::array<bool, kActions> actions_{};
    std::array<bool, kActions> actionsPending_{};
    bool padAdded_ = false;
    bool padRemoved_ = false;
    bool padAddedPending_ = false;
    bool padRemovedPending_ = false;
    bool sentAway_ = false;
    bool sentAwayPending_ = false;
    bool steering_ = false;
    bool movesTaken_ = false;
    Bindings bindings_;
    bool capturing_ = false;
    std::optional<Press> captured_;
    std::optional<Press> capturedPending_;
};

}  // namespace engine
