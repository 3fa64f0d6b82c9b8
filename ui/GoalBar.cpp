/*
 * Each frame copies the run's score into the slider and the best score into the label, through the
 * managers looked up on the first frame. The slider's maximum is read once there, while the label
 * follows later changes.
 */
#include "ui/GoalBar.h"

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "ui/NumberText.h"

namespace ui {

void GoalBar::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
    gameFlowManager = engine().Find<run::GameFlowManager>();
    if (uikit::Slider* s = slider.Get(); s != nullptr && mainManager.alive())
        s->SetMaxValue(static_cast<float>(mainManager->bestScore));
    isBeaten = false;
}

void GoalBar::Frame() {
    const progress::MainManager* state = mainManager.Get();
    const run::GameFlowManager* flow = gameFlowManager.Get();
    if (state == nullptr || flow == nullptr) return;
    if (uikit::Slider* s = slider.Get()) s->SetValue(static_cast<float>(flow->score));
    if (uikit::Label* label = TMPbest.Get()) ShowNumber(*label, state->bestScore, shownBest_);
    // The flag lets this through once, so "appear" is not cleared again while the scores stay
    // equal.
    if (state->bestScore == flow->score && !isBeaten) {
        isBeaten = true;
        if (anim::Animator* a = animator.Get()) a->SetBool("appear", false);
    }
}

void GoalBar::Handles(engine::HandleVisitor& map) {
    map(slider);
    map(mainManager);
    map(gameFlowManager);
    map(TMPbest);
    map(animator);
}

}  // namespace ui
