#pragma once

#include <string_view>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace run {
class LevelManager;
}

namespace ui {

class WidgetManager;

// The pause button and the pause menu's choices: stop time, come back through the countdown,
// or leave for the main menu.
class PauseMenu : public engine::ComponentOf<PauseMenu> {
  public:
    // Its hold on time, from the pause until the countdown takes over (or the scene goes).
    static constexpr std::string_view kHold = "pause menu";

    engine::Handle<WidgetManager> widgetManager;
    engine::Handle<run::LevelManager> levelManager;

    void Pause();
    void Resume();
    void Exit();
    // Escape with no popup open: pauses a run in play, resumes from the pause menu.
    void Back();
    // Pauses a run in play; anything else stays as it is.
    void PauseInPlay();

    void Handles(engine::HandleVisitor& map) override {
        map(widgetManager);
        map(levelManager);
    }

  private:
    // A run in play: time runs, the character is alive and no countdown, end-of-run panel or
    // offer is up.
    bool InPlay() const;
};

}  // namespace ui
