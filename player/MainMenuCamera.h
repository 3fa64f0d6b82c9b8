#pragma once

#include "core/GameEvent.h"
#include "host/engine/Component.h"
#include "host/engine/Math.h"

namespace player {

// Scrolls the main menu up and down with vertical swipes when its content is taller than the
// view, easing towards where the swipes asked for and never showing past the content's edges.
// A menu that fits the view stays where it is.
class MainMenuCamera : public engine::ComponentOf<MainMenuCamera> {
  public:
    // World y of the menu content's top and bottom edges (content).
    float contentTop = 0.f;
    float contentBottom = 0.f;
    // How quickly the camera closes on the desired position: the fraction of the distance left
    // that remains after one second is exp(-easing).
    float easing = 8.f;
    engine::Vec2 desiredPosition;

    void OnSwipeEvent(core::SwipeEvent& evt);

  protected:
    void Created() override;
    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;

  private:
    // The camera's lowest and highest y that keep the view inside the content; false when the
    // content fits the view.
    bool ScrollRange(float& minY, float& maxY) const;
    bool subscribed_ = false;
};

}  // namespace player
