#pragma once

#include <string>
#include <string_view>

#include "host/engine/Engine.h"

namespace anim {
class Animator;
}

namespace run {

// Changes scenes behind the covering transition.
class LevelManager : public engine::ComponentOf<LevelManager> {
  public:
    // The transition (may be absent); "Appearing" true covers the screen.
    engine::Handle<anim::Animator> leavesAnimator;
    // "Appearing" as the transition was last told it.
    bool leavesAppearing = false;
    std::string levelName;

    void LoadLevelByName(std::string_view name);

  private:
    engine::Sequence Transition();
};

}  // namespace run
