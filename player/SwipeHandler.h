#pragma once

#include "host/engine/Component.h"
#include "host/engine/Math.h"

namespace player {

// Turns finger movement into swipe events on the bus: one of the four directions each time the
// movement since the reference point exceeds the threshold along its dominant axis. With the
// tap-to-hop assist, a tap on a side of the screen sends that side's swipe too.
class SwipeHandler : public engine::ComponentOf<SwipeHandler> {
  public:
    // The latest point of the touch being followed (screen pixels).
    engine::Vec2 fingerDownPos;
    // Where the next swipe is measured from: the touch's start, or the end of the last swipe.
    engine::Vec2 fingerUpPos;
    // Recognise swipes only when the finger is lifted.
    bool detectSwipeAfterRelease = false;
    float SWIPE_THRESHOLD = 20.f;
    // With the tap-to-hop assist, a tap this far from the middle of the screen (a share of the
    // half width or height) hops towards its side; nearer the middle it does nothing.
    static constexpr float kTapDeadZone = 0.2f;

    void DetectSwipe();
    float VerticalMoveValue() const;
    float HorizontalMoveValue() const;

    // After the interface's canvases (-1000), so their claims on this frame's touches are made.
    int ExecutionOrder() const override { return 0; }

  protected:
    void Frame() override;

  private:
    // A tap that something else takes (a trap to struggle out of, a caged animal to free).
    bool TapTakenElsewhere(engine::Vec2 at);
    void HopTowards(engine::Vec2 at);

    // The tap being followed began where tap-to-hop must leave it alone.
    bool tapTaken_ = false;
    // The touch being followed has moved past the threshold: a swipe, not a tap.
    bool swiped_ = false;
};

}  // namespace player
