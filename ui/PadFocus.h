#pragma once

#include <cstdint>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Button.h"

namespace uikit {
class Canvas;
}

namespace ui {

// A gamepad (or the arrow keys and Enter) works the popups as a finger would: the D-pad moves
// a ring from button to button, A presses the button in the ring. A popup opens with its main
// button in the ring (the largest one). With no popup open on the main menu, the ring is on
// the play button. Dialogs, the story and the tutorial take A as their own tap.
class PadFocus : public engine::ComponentOf<PadFocus> {
  public:
    // Drawn around the focused button while the player steers with a pad or the keys.
    engine::Handle<engine::SceneObject> ring;
    // A press of A that was meant for what came before (a trap, a dialog) must not buy
    // anything in the popup that just replaced it: A waits this long (real time).
    float settleSeconds = 0.35f;

    // The button in the ring; null with no popup or menu to steer, or while nobody steers.
    uikit::Button* Focused() const { return focused_.Get(); }
    // The card on top (or the main menu's panels) whose buttons the ring moves over.
    engine::SceneObject* Scope() const { return scope_.Get(); }

    void Handles(engine::HandleVisitor& map) override { map(ring); }

    // Before the run and the lessons read the keys, so a key the popup took is spent.
    static constexpr int kExecutionOrder = -500;
    int ExecutionOrder() const override { return kExecutionOrder; }

  protected:
    void Created() override;
    void Frame() override;

  private:
    engine::SceneObject* FindScope();
    // FindScope's answer, searched again only once the tree of objects has changed.
    engine::SceneObject* CachedScope();
    void CollectButtons(engine::SceneObject& root);
    void Move(engine::Vec2 way);
    uikit::Button* Largest() const;
    void PlaceRing();
    static bool AnyAction(const engine::Input& input);
    bool OnMenu(const engine::SceneObject* scope) const;
    // How long after the last press the ring keeps watching what opens.
    static constexpr double kTrackingSeconds = 1.0;

    engine::Handle<engine::SceneObject> scope_;
    engine::Handle<uikit::Button> focused_;
    double scopeSince_ = 0.0;
    double lastAction_ = -1e9;
    bool wasTracking_ = false;
    std::vector<uikit::Button*> buttons_;  // this frame's, reused
    std::vector<uikit::Canvas*> canvases_;
    engine::Handle<engine::SceneObject> foundScope_;
    uint64_t foundAtRevision_ = 0;
    bool scopeSearched_ = false;
};

}  // namespace ui
