#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/render/SpriteView.h"

namespace player {

// Stretches a sprite (a background) so that it exactly fills the main camera's view.
class ScaleToFitScreen : public engine::ComponentOf<ScaleToFitScreen> {
  public:
    engine::Handle<render::SpriteView> sr;

    // Before the other components' first frames: a backdrop is sized for the camera's own
    // view, before a first-run zoom narrows it for a moment (it then overflows, which shows
    // nothing wrong, rather than falling short once the view widens again).
    int ExecutionOrder() const override { return -50; }

  protected:
    void FirstFrame() override;
};

}  // namespace player
