/*
 * Counts the quests not yet passed and writes the number on a label. The first count waits in the
 * frame update until the main manager reports the game as loaded; quest-completed and
 * daily-updated events cause a recount whenever they arrive. Both listeners live from the first
 * frame to destruction.
 */
#include "shop/RemainedQuestsCounter.h"

#include <string>

#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "progress/MainManager.h"

namespace shop {

void RemainedQuestsCounter::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
    core::EventManager::AddListener(this, &RemainedQuestsCounter::OnQuestCompleted);
    core::EventManager::AddListener(this, &RemainedQuestsCounter::OnDailyUpdated);
    subscribed_ = true;
}

void RemainedQuestsCounter::Destroyed() {
    if (!subscribed_) return;
    core::EventManager::RemoveListener(this, &RemainedQuestsCounter::OnQuestCompleted);
    core::EventManager::RemoveListener(this, &RemainedQuestsCounter::OnDailyUpdated);
}

void RemainedQuestsCounter::Frame() {
    // The polling is needed for one count only; later ones come from the events.
    if (updated) return;
    if (!mainManager) mainManager = engine().Find<progress::MainManager>();
    if (mainManager && mainManager->isGameLoaded) {
        updated = true;
        UpdateCounter();
    }
}

void RemainedQuestsCounter::UpdateCounter() {
    // Stays 0 when the manager or its progress is absent, which hides the badge just as a finished
    // set does. With 3 quests and 1 passed it ends at 2.
    int open = 0;
    if (progress::MainManager* m = mainManager.Get(); m && m->questsProgress)
        for (const progress::Quest& q : m->questsProgress->quests) open += q.isPassed ? 0 : 1;
    if (open == 0) object().SetActive(false);
    if (TMPquestsCount) TMPquestsCount->SetText(std::to_string(open));
}

void RemainedQuestsCounter::OnQuestCompleted(core::QuestCompletedEvent&) {
    UpdateCounter();
}

void RemainedQuestsCounter::OnDailyUpdated(core::DailyUpdatedEvent&) {
    UpdateCounter();
}

}  // namespace shop
