#pragma once

#include "host/anim/Animator.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace progress {
class MainManager;
}
namespace ui {
class DialogManager;
class WidgetManager;
}  // namespace ui

namespace run {

// The game scene's start: uncovers the new run and, for a player with a best score to beat,
// slides the goal bar in.
class GameLevel : public engine::ComponentOf<GameLevel> {
  public:
    static constexpr float kGoalBarDelay = 0.5f;

    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<ui::WidgetManager> widgetManager;
    engine::Handle<ui::DialogManager> dialogManager;
    engine::Handle<anim::Animator> goalBarAnimator;
    engine::Handle<anim::Animator> leavesAnimator;

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;

  private:
    engine::Sequence ShowGoalBar();
};

}  // namespace run
