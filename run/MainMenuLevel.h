#pragma once

#include "host/anim/Animator.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace progress {
class MainManager;
}
namespace ui {
class AudioManager;
class Intro;
class WidgetManager;
}  // namespace ui

namespace run {

// The main menu's start: brings in the play button and, when the game was already set up in
// this process, uncovers the menu (on the first start the game state's set-up does).
class MainMenuLevel : public engine::ComponentOf<MainMenuLevel> {
  public:
    static constexpr float kPlayButtonDelay = 0.5f;

    engine::Handle<ui::WidgetManager> widgetManager;
    engine::Handle<ui::AudioManager> audioManager;
    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<ui::Intro> intro;
    engine::Handle<anim::Animator> levelTransition;

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void FirstFrame() override;

  private:
    engine::Sequence ShowPlayButton();
};

}  // namespace run
