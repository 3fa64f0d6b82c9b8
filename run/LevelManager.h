#pragma once

#include <string>
#include <string_view>

#include "host/anim/Animator.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace run {

// Changes scenes behind the leaves: covers the screen, waits for the cover to close, then loads
// the named scene in the background. The new scene's level start uncovers it. Input is closed
// from the request on (the scene load opens it for the new scene), and the cover takes real
// time, so it closes whether or not the game is paused.
class LevelManager : public engine::ComponentOf<LevelManager> {
  public:
    // How long the leaves take to close over the screen.
    static constexpr float kCoverSeconds = 0.8f;

    // The leaves, with "Appearing"; a scene may have none.
    engine::Handle<anim::Animator> leavesAnimator;
    // "Appearing" as the transition was last told it.
    bool leavesAppearing = false;
    std::string levelName;

    // Ignored, with a log line, while an earlier request is still on its way: a second load
    // would be lost behind the first one, side effects and all.
    void LoadLevelByName(std::string_view name);
    // Leaving a run: as LoadLevelByName, with time held through the cover, so nothing in the
    // run moves, dies or ends behind it.
    void LeaveFor(std::string_view name);
    static constexpr std::string_view kHold = "leaving";
    bool isLoading() const { return loading_; }
    // The scene after the active one in the build order, at once and without the leaves.
    void LoadLevel();

    void Handles(engine::HandleVisitor& map) override { map(leavesAnimator); }

  private:
    engine::Sequence Transition(std::string name);

    bool loading_ = false;
};

}  // namespace run
