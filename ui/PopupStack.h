#pragma once

#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace uikit {
class Canvas;
}

namespace ui {

// Popups opened from popups: the newest lies on top and alone shows its card. The cards under
// it (and their veils) are faded out while it is up, so one frame is seen at a time and the
// one below comes back as it was when the top one goes. Nothing under it is switched off:
// what those popups count or wait for goes on.
class PopupStack : public engine::ComponentOf<PopupStack> {
  public:
    // Open popup cards, the top one first (this frame's).
    const std::vector<engine::SceneObject*>& Cards() const { return cards_; }
    // The card that takes the input; null with no popup open.
    engine::SceneObject* Top() const { return cards_.empty() ? nullptr : cards_.front(); }
    // Called by the screen manager's operations too, so a popup opened in a frame is alone
    // on screen in that frame's drawing.
    void Refresh();

  protected:
    void Created() override;
    void Frame() override;
    void Destroyed() override;

  private:
    void Collect(engine::SceneObject& canvas);
    void Fade(engine::SceneObject& o, bool seen);

    std::vector<engine::SceneObject*> cards_;
    std::vector<engine::SceneObject*> veils_;
    std::vector<uikit::Canvas*> canvases_;
    // What this component faded, so it gives back exactly that.
    std::vector<engine::Handle<engine::SceneObject>> faded_;
};

}  // namespace ui
