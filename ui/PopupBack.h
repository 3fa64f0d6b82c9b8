#pragma once

#include <functional>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Button.h"

namespace uikit {
class Canvas;
}

namespace ui {

// Escape (and a gamepad's B) does what the close button of the popup on top does. With no
// popup open the scene's own back runs: a run pauses, the pause menu resumes. A gamepad's
// Start pauses and resumes; a pad pulled out in the middle of a run pauses it.
class PopupBack : public engine::ComponentOf<PopupBack> {
  public:
    // A panel that goes away by its own taps, not by a close button (a dialog, the story, a
    // tutorial lesson), while it shows something: what is under it is out of reach.
    static bool HoldsTheTaps(const engine::SceneObject& panel);

    // The element on top that `match` picks: searched from the canvas drawn last down, and in
    // each from its last child back. Null when none is, or when `match` or a panel that holds
    // the taps says that what lies under is out of reach (`outcome` tells which).
    // `canvases` is the caller's to reuse.
    enum class Look { Further, Here, Blocked };
    using Matcher = std::function<Look(const engine::SceneObject&)>;
    static engine::SceneObject* FindOnTop(engine::Engine& e, std::vector<uikit::Canvas*>& canvases,
                                          const Matcher& match, Look* outcome = nullptr);

    // The close button of the topmost open popup; null when none is open or when what is on
    // top (a dialog, a tutorial lesson, the story) is closed by its own taps.
    uikit::Button* TopClose() const;
    // Presses it; false when there was none.
    bool CloseTop();

  protected:
    void Frame() override;
};

}  // namespace ui
