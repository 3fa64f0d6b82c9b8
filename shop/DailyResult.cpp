/*
 * Fills in the quest set's bonus when the panel is enabled and passes its buttons on to the quest
 * manager. No manager is cached: each call looks it up again, and skips that step when there is
 * none.
 */
#include "shop/DailyResult.h"

#include <string>

#include "host/engine/Engine.h"
#include "progress/QuestManager.h"
#include "ui/WidgetManager.h"

namespace shop {

void DailyResult::Enabled() {
    if (auto* quests = engine().Find<progress::QuestManager>(); quests && TMPreward)
        TMPreward->SetText(std::to_string(quests->reward));
}

void DailyResult::AddHour() {
    if (auto* quests = engine().Find<progress::QuestManager>()) quests->AddHour();
}

void DailyResult::GoToNewQuests() {
    if (auto* quests = engine().Find<progress::QuestManager>()) quests->GoToNewQuests();
}

void DailyResult::GetReward() {
    if (auto* widgets = engine().Find<ui::WidgetManager>()) widgets->SetDailyCompleted(false);
    // Already paid when the end of the run opened this panel.
    if (auto* quests = engine().Find<progress::QuestManager>()) quests->GetReward();
}

}  // namespace shop
