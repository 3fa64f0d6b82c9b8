#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/GameEvent.h"
#include "host/anim/Animator.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "progress/Goal.h"

namespace run {
class GameFlowManager;
}
namespace ui {
class WidgetManager;
}

namespace progress {

class MainManager;

// The goal chain of a scene: turns the saved index into the current goal, tells when a run has
// gathered the stars it asks for, and moves the chain on when that goal's animal is freed.
class GoalManager : public engine::ComponentOf<GoalManager> {
  public:
    std::vector<Goal> goals;          // the chain, in order (content)
    std::optional<Goal> currentGoal;  // absent when the chain is finished
    std::int32_t currentIndex = 0;
    std::int32_t starsForGoal = 0;  // declared; the run counts its own
    bool isAllFinished = false;
    // The goal bar's cue, "success" while the current goal is reached in this run (content).
    engine::Handle<anim::Animator> goalBarAnimator;

    // Completes the current goal: pays its diamonds, saves, and moves on to the next. Never
    // called once the chain is finished (logged and ignored then).
    void OnCompleteGoal(core::QuestCompletedEvent& evt);

    // The run in progress has gathered the current goal's stars; its animal may be placed.
    bool isGoalReached() const;
    // The current goal's animal went back to the pool still caged: it does not come again in
    // this run, so the goal-reached cue goes.
    void OnAnimalMissed();

    void Handles(engine::HandleVisitor& map) override { map(goalBarAnimator); }

  protected:
    void Created() override;
    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;

  private:
    // Quest completions publish the same event type; only the rescue's shared instance counts.
    void OnGoalCompetedEvent(core::QuestCompletedEvent& evt);
    void ShowSuccess(bool reached);

    engine::Handle<MainManager> mainManager;
    engine::Handle<run::GameFlowManager> gameFlowManager;
    engine::Handle<ui::WidgetManager> widgetManager;
    engine::Handle<GoalManager> goalManager;
    bool successShown_ = false;
    bool animalMissed_ = false;
    bool subscribed_ = false;
};

}  // namespace progress
