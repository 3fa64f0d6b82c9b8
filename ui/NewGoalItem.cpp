/*
 * Fills the new-goal card once, on its first frame, from the goal manager's current goal.
 */
#include "ui/NewGoalItem.h"

#include "host/engine/Engine.h"
#include "progress/GoalManager.h"

namespace ui {

void NewGoalItem::FirstFrame() {
    goalManager = engine().Find<progress::GoalManager>();
    const progress::GoalManager* goals = goalManager.Get();
    // A missing goal manager counts as a finished chain too, so the card then shows `allDone` and
    // hides its info bar and aura.
    const bool finished = goals == nullptr || !goals->currentGoal.has_value();
    if (!finished) {
        goal = *goals->currentGoal;
        if (anim::Skeleton* s = skeleton.Get()) s->SetSkin(goal.skin);
        if (text::LocalizationBinding* n = name.Get()) n->SetEntry(goal.goalName);
    }
    if (engine::SceneObject* done = allDone.Get()) done->SetActive(finished);
    if (finished)
        for (engine::SceneObject* o : {infoBar.Get(), aura.Get()})
            if (o != nullptr) o->SetActive(false);
}

}  // namespace ui
