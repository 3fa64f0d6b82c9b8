#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace progress {
class MainManager;
}

namespace run {

class LevelManager;

// The first scene's one job: once the saved game has been read, open the main menu for a
// player who has finished the tutorial, and a run for one who has not.
class LoadingScreenManager : public engine::ComponentOf<LoadingScreenManager> {
  public:
    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<LevelManager> levelManager;

    void Handles(engine::HandleVisitor& map) override {
        map(mainManager);
        map(levelManager);
    }

  protected:
    void FirstFrame() override;

  private:
    engine::Sequence OpenFirstScene();
};

}  // namespace run
