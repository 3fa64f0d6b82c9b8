/*
 * Fills the card once, on its first frame, so `goal` must be set before then; later changes are
 * not shown.
 */
#include "ui/GoalsItem.h"

#include <string>

namespace ui {

void GoalsItem::FirstFrame() {
    if (anim::Skeleton* s = skeleton.Get()) s->SetSkin(goal.skin);
    if (uikit::Label* label = TMPgoal.Get()) label->SetText(std::to_string(goal.diamondsReward));
    if (uikit::Label* label = TMPreward.Get()) label->SetText(std::to_string(goal.starsToComplete));
}

}  // namespace ui
