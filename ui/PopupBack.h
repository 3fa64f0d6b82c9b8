#pragma once

#include "host/engine/Component.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Button.h"

namespace ui {

// Escape (and a gamepad's back button, once there are gamepads) does what the close button of
// the popup on top does. With no popup open the scene's own back runs: a run pauses, the pause
// menu resumes.
class PopupBack : public engine::ComponentOf<PopupBack> {
  public:
    // The close button of the topmost open popup; null when none is open or when what is on
    // top (a dialog, a tutorial lesson, the story) is closed by its own taps.
    uikit::Button* TopClose() const;
    // Presses it; false when there was none.
    bool CloseTop();

  protected:
    void Frame() override;
};

}  // namespace ui
