/*
 * Passes the goal's two numbers to their labels each frame, so a goal assigned later is picked up.
 */
#include "ui/GoalItem.h"

#include "ui/NumberText.h"

namespace ui {

void GoalItem::Frame() {
    if (uikit::Label* label = TMPreward.Get())
        ShowNumber(*label, goal.diamondsReward, shownReward_);
    if (uikit::Label* label = TMPgoal.Get()) ShowNumber(*label, goal.starsToComplete, shownGoal_);
    engine::SceneObject* a = aura.Get();
    engine::SceneObject* bar = infoBar.Get();
    // Once both are put away this test fails, so they are not switched off again.
    if (isCompleted && a != nullptr && bar != nullptr && a->activeSelf() && bar->activeSelf()) {
        a->SetActive(false);
        bar->SetActive(false);
    }
}

}  // namespace ui
