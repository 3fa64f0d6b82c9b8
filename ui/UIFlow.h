#pragma once

#include <vector>

#include "host/anim/Animator.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace ui {

// Shows and hides an animated panel: showing switches it on with "appear" true; hiding sets
// "appear" false and switches the panel off as soon as its animator enters "fadeout". Panel
// animators run on real time, so a panel closed while the game is paused still leaves.
class UIFlow : public engine::ComponentOf<UIFlow> {
  public:
    engine::Handle<anim::Animator> animator;

    // true shows (with `childUI` switched on first); false hides (and then switches off
    // `childUI`). `childUI` may be null.
    void SetVisibility(bool value, engine::SceneObject* childUI = nullptr);
    // Hides with no child; close buttons are bound to it.
    void Close();
    // A hide waits to switch `child` off.
    bool Hiding(const engine::SceneObject& child) const {
        for (const auto& h : pendingHides_)
            if (h.Get() == &child) return true;
        return false;
    }

    void Handles(engine::HandleVisitor& map) override { map(animator); }

  protected:
    void Created() override;
    void Disabled() override;

  private:
    void UseRealTime();
    void Show(engine::SceneObject* childUI);
    engine::Sequence Hide(engine::Handle<engine::SceneObject> childUI);
    void FinishHides();

    // The children of the hides still waiting for "fadeout", in the order they were asked for
    // (an empty handle for a hide that names none). Room for a few is made with the component,
    // so the first hide of a panel first shown in the middle of a run allocates nothing; a copy
    // starts with none waiting.
    struct PendingHides : std::vector<engine::Handle<engine::SceneObject>> {
        PendingHides() { reserve(4); }
        PendingHides(const PendingHides&) : PendingHides() {}
        PendingHides& operator=(const PendingHides&) { return *this; }
    };
    PendingHides pendingHides_;
    bool finishingHides_ = false;
};

}  // namespace ui
