#pragma once

#include "host/engine/Component.h"
#include "host/engine/Math.h"

namespace player {

// Turns finger movement into swipe events on the bus: one of the four directions each time the
// movement since the reference point exceeds the threshold along its dominant axis.
class SwipeHandler : public engine::ComponentOf<SwipeHandler> {
  public:
    // The latest point of the touch being followed (screen pixels).
    engine::Vec2 fingerDownPos;
    // Where the next swipe is measured from: the touch's start, or the end of the last swipe.
    engine::Vec2 fingerUpPos;
    // Recognise swipes only when the finger is lifted.
    bool detectSwipeAfterRelease = false;
    float SWIPE_THRESHOLD = 20.f;

    void DetectSwipe();
    float VerticalMoveValue() const;
    float HorizontalMoveValue() const;

    // After the interface's canvases (-1000), so their claims on this frame's touches are made.
    int ExecutionOrder() const override { return 0; }

  protected:
    void Frame() override;
};

}  // namespace player
