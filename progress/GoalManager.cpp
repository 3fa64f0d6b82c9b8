/*
 * Runs the goal chain during a scene. The first frame turns the saved index into the current goal,
 * each later frame compares the run's stars with it and switches the goal bar's cue, and the
 * completion event pays the reward, saves and steps to the next goal. The saved index in
 * MainManager and currentIndex here move on together.
 */
#include "progress/GoalManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "ui/WidgetManager.h"

namespace progress {

void GoalManager::Created() {
    widgetManager = engine().Find<ui::WidgetManager>();
    gameFlowManager = engine().Find<run::GameFlowManager>();
    mainManager = engine().Find<MainManager>();
    goalManager = engine().Find<GoalManager>();
    core::EventManager::AddListener(this, &GoalManager::OnGoalCompetedEvent);
    subscribed_ = true;
}

void GoalManager::Destroyed() {
    // Removes the listener only if Created added it, and the flag keeps a second call from
    // removing it twice.
    if (subscribed_) core::EventManager::RemoveListener(this, &GoalManager::OnGoalCompetedEvent);
    subscribed_ = false;
}

void GoalManager::FirstFrame() {
    // The run lifecycle may be made after this component; look again now that all are there.
    if (!gameFlowManager) gameFlowManager = engine().Find<run::GameFlowManager>();
    if (!mainManager) mainManager = engine().Find<MainManager>();
    std::int32_t index = mainManager ? mainManager->currentGoal : 0;
    if (index < 0) {
        // A damaged save: the chain starts again from its first goal.
        engine::LogError("goals: the saved goal " + std::to_string(index) +
                         " is no goal; the chain starts from its first");
        index = 0;
        mainManager->currentGoal = 0;
    }
    // An index equal to the list's size means every goal is done: with 5 goals, 4 is the last one
    // and 5 is finished. An empty chain is finished at index 0.
    if (static_cast<std::size_t>(index) >= goals.size()) {
        isAllFinished = true;
        currentGoal.reset();
        return;
    }
    isAllFinished = false;
    currentGoal = goals[static_cast<std::size_t>(index)];
    currentIndex = index;
}

bool GoalManager::isGoalReached() const {
    const run::GameFlowManager* flow = gameFlowManager.Get();
    return !isAllFinished && currentGoal && flow != nullptr &&
           flow->starsForGoal >= currentGoal->starsToComplete;
}

void GoalManager::OnAnimalMissed() {
    animalMissed_ = true;
}

void GoalManager::Frame() {
    // A missed animal only turns off the cue; isGoalReached still answers by the stars alone.
    const bool reached = isGoalReached() && !animalMissed_;
    // The animator is touched only when the answer changes, not on every frame.
    if (reached != successShown_) ShowSuccess(reached);
}

void GoalManager::ShowSuccess(bool reached) {
    successShown_ = reached;
    if (anim::Animator* bar = goalBarAnimator.Get()) bar->SetBool("success", reached);
}

void GoalManager::OnGoalCompetedEvent(core::QuestCompletedEvent& evt) {
    // Compares addresses, not contents: another event of the same type, even with equal fields, is
    // passed over.
    if (&evt != &core::Events::GoalCompetedEvent) return;
    OnCompleteGoal(evt);
}

void GoalManager::OnCompleteGoal(core::QuestCompletedEvent&) {
    if (isAllFinished || !currentGoal) {
        engine::Log("goals: a goal was completed with the chain already finished; ignored");
        return;
    }
    ShowSuccess(false);
    // Zeroed so the stars that completed this goal do not count towards the next one as well.
    if (run::GameFlowManager* flow = gameFlowManager.Get()) flow->starsForGoal = 0;
    if (MainManager* m = mainManager.Get()) {
        // The index and the diamonds change before the one save, so the record holds both. The
        // reward must be read here, while currentGoal is still the completed goal.
        m->currentGoal = core::Utils::AddSaturated(m->currentGoal, 1);
        m->diamonds = core::Utils::AddSaturated(m->diamonds, currentGoal->diamondsReward);
        m->SaveData();
    }
    const std::int32_t next = currentIndex + 1;
    if (static_cast<std::size_t>(next) >= goals.size()) {
        isAllFinished = true;  // the current goal stays as it was
        return;
    }
    currentIndex = next;
    currentGoal = goals[static_cast<std::size_t>(next)];
}

}  // namespace progress
