/*
 * Looks up the managers, has the leaves open over the new scene and, when the saved best score is
 * above zero, starts the delayed sequence that brings in the goal bar.
 */
#include "run/GameLevel.h"

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "ui/DialogManager.h"
#include "ui/WidgetManager.h"

namespace run {

void GameLevel::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
    widgetManager = engine().Find<ui::WidgetManager>();
    dialogManager = engine().Find<ui::DialogManager>();
    if (anim::Animator* leaves = leavesAnimator.Get()) leaves->SetBool("Appearing", false);
    const progress::MainManager* state = mainManager.Get();
    // No game state counts as no best score, so the bar stays as the scene set it.
    if (state != nullptr && state->bestScore > 0) StartSequence(ShowGoalBar());
}

engine::Sequence GameLevel::ShowGoalBar() {
    co_await engine::Wait(kGoalBarDelay);
    if (anim::Animator* bar = goalBarAnimator.Get()) {
        // The bar's object is switched on before its animator gets the flag.
        bar->object().SetActive(true);
        bar->SetBool("appear", true);
    }
}

void GameLevel::Handles(engine::HandleVisitor& map) {
    map(mainManager);
    map(widgetManager);
    map(dialogManager);
    map(goalBarAnimator);
    map(leavesAnimator);
}

}  // namespace run
