#pragma once

#include <string>
#include <string_view>

#include "host/engine/Engine.h"

namespace run {

// Changes scenes behind the covering transition. Until the transition is drawn, its
// "Appearing" is a flag.
class LevelManager : public engine::ComponentOf<LevelManager> {
  public:
    bool leavesAppearing = false;
    std::string levelName;

    void LoadLevelByName(std::string_view name);

  private:
    engine::Sequence Transition();
};

}  // namespace run
