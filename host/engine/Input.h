#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/engine/Math.h"

namespace engine {

enum class Key : uint8_t { W, A, S, D, Space, T, Escape, F11, Enter, F5, F3, Count };
enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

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

    // This frame.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_[static_cast<size_t>(i)]; }
    bool KeyDown(Key key) const { return down_[Index(key)]; }
    bool KeyHeld(Key key) const { return held_[Index(key)]; }
    // The primary pointer (mouse button or first touch).
    bool PointerWentDown() const { return pointerWentDown_; }
    bool PointerHeld() const { return pointerHeld_; }
    Vec2 pointerPosition() const { return pointerPosition_; }

    // Marks a live touch as the interface's; no effect on an unknown id.
    void Claim(int touchId);
    bool Claimed(int touchId) const;
    // The primary pointer is down on the interface.
    bool PointerClaimed() const { return Claimed(0); }

    // The keys pressed this frame reach nobody after this call (an overlay that takes all input
    // calls it before the game reads the keys).
    void DropKeysThisFrame() { down_.fill(false); }

    // Called by the engine at the start of a frame.
    void Latch();

  private:
    static size_t Index(Key k) { return static_cast<size_t>(k); }
    struct RawTouch {
        int id;
        TouchPhase phase;
        Vec2 position;
    };
    std::vector<RawTouch> pending_;
    std::vector<RawTouch> carry_;
    std::vector<Touch> touches_;
    std::array<bool, static_cast<size_t>(Key::Count)> down_{};
    std::array<bool, static_cast<size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pressedPending_{};
    std::array<bool, static_cast<size_t>(Key::Count)> releasedPending_{};
    bool pointerWentDown_ = false;
    bool pointerHeld_ = false;
    Vec2 pointerPosition_;
};

}  // namespace engine
