/*
 * Shows one quest with its reward and progress, and lets the player claim the reward once the
 * quest is passed. FirstFrame fills the widgets in a single time; afterwards Frame only watches
 * for a claim recorded in the quest manager's set. GetReward makes the claim here, shows the
 * reward popup and broadcasts the event.
 */
#include "shop/QuestMenuItem.h"

#include <string>

#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "shop/CollectedManager.h"

namespace shop {

progress::QuestDetails QuestMenuItem::Shown() const {
    if (questDetails) return *questDetails;
    progress::QuestDetails d;
    d.id = questProgress.id;
    d.goal = questProgress.goal;
    d.reward = questProgress.reward;
    d.type = questProgress.type;
    d.description = questProgress.description.value_or("");
    d.icon = "icon_quests";
    return d;
}

void QuestMenuItem::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
    questManager = engine().Find<progress::QuestManager>();
    collectedManager = engine().Find<CollectedManager>();
    const progress::QuestDetails d = Shown();
    if (text::LocalizationBinding* text = localizedDescription.Get()) {
        text->SetEntry("Translates", d.description);
        text->SetArguments({std::to_string(questProgress.goal)});
    }
    if (TMPreward) TMPreward->SetText(std::to_string(d.reward));
    if (TMPprogress)
        TMPprogress->SetText(std::to_string(questProgress.progress) + "/" + std::to_string(d.goal));
    // A goal of 10 with progress 3 reads "3/10" in the label above and sets the bar to 3 out of
    // 10.
    if (uikit::Slider* bar = slider.Get()) {
        bar->SetMaxValue(static_cast<float>(d.goal));
        bar->SetValue(static_cast<float>(questProgress.progress));
    }
    if (icon && !d.icon.empty()) icon->SetSprite(d.icon);
    if (questProgress.isPassed) {
        if (reward) reward->SetActive(false);
        if (getRewardButton) getRewardButton->SetActive(true);
    }
}

void QuestMenuItem::Frame() {
    // The set is searched only while the claim button is on show, so an unfinished or already
    // claimed quest costs no search.
    if (!getRewardButton || !getRewardButton->activeSelf() || !questManager) return;
    // The reward can be marked as received without this button being pressed, so the item finds
    // its quest by id and switches to the claimed look.
    for (const progress::Quest& q : questManager->Set())
        if (q.id == questProgress.id && q.isRewardReceived) {
            getRewardButton->SetActive(false);
            if (success) success->SetActive(true);
            return;
        }
}

void QuestMenuItem::GetReward() {
    // Hidden before anything else, so Frame stops looking for this claim.
    if (getRewardButton) getRewardButton->SetActive(false);
    if (success) success->SetActive(true);
    if (!questManager) questManager = engine().Find<progress::QuestManager>();
    if (questManager) questManager->CompleteQuest(questProgress);
    // Set after CompleteQuest, which is therefore handed the record as it stood before the claim.
    questProgress.isRewardReceived = true;
    if (!collectedManager) collectedManager = engine().Find<CollectedManager>();
    if (collectedManager)
        collectedManager->ShowPopup({CollectedItem("", kCoinSprite, "", Shown().reward)});
    core::RewardReceivedEvent evt;
    evt.id = questProgress.id;
    core::EventManager::Broadcast(evt);
}

}  // namespace shop
