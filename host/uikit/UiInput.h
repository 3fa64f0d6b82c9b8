#pragma once

#include "host/engine/Math.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace uikit {

// Routes touches to the interface. Each frame, before the game's components, every touch that
// begins over an element that takes touches (a button, a toggle, a slider, a scroll list, an
// image, a label set to block) is claimed: `engine::Touch::claimed` is set for the rest of its
// life, and game gestures (swipes, taps on the world) skip claimed touches. The topmost element
// wins: higher canvas sort order first, then later siblings (drawn over earlier ones) and
// children (drawn over their parents).
//
// A press follows the finger: the control shows pressed while the finger is over it and
// clicks when it is lifted over it. Dragging further than `dragThreshold` inside a scroll list
// gives the touch to the list and cancels the press.
class UiInput {
  public:
    // Canvas units a finger travels before a press becomes a drag of the list around it.
    static constexpr float kDragThreshold = 24.f;

    // The topmost element under a screen point that takes touches, or null.
    static engine::SceneObject* HitTest(engine::Engine& engine, engine::Vec2 screenPx);
    static bool PointerOverUi(engine::Engine& engine, engine::Vec2 screenPx) {
        return HitTest(engine, screenPx) != nullptr;
    }
    // The touch began on the interface (the same as `Touch::claimed`).
    static bool TouchOnUi(const engine::Engine& engine, int touchId);

    // The frame's routing; the first live canvas calls it in its frame step.
    static void Dispatch(engine::Engine& engine);
};

}  // namespace uikit
