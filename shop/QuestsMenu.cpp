/*
 * Builds the rows of the quest popup while it is open. Enabling fills them and starts listening
 * for a newly drawn set, which replaces them; disabling stops listening and destroys them.
 * MakeRows only appends, so DestroyRows has to run before the rows are made again.
 */
#include "shop/QuestsMenu.h"

#include <string>

#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "shop/QuestMenuItem.h"

namespace shop {

void SetUpQuestRow(engine::SceneObject& row, const progress::QuestManager& quests,
                   const progress::Quest& quest) {
    auto* item = row.GetComponent<QuestMenuItem>();
    if (!item) return;
    const progress::QuestDetails* d = quests.Details(quest.id);
    item->questDetails = d ? std::optional<progress::QuestDetails>(*d) : std::nullopt;
    item->questProgress = quest;
}

void QuestsMenu::Enabled() {
    auto* quests = engine().Find<progress::QuestManager>();
    auto* main = engine().Find<progress::MainManager>();
    if (!quests || !main) return;
    if (TMPreward) TMPreward->SetText(std::to_string(quests->reward));
    MakeRows();
    if (!subscribed_) {
        core::EventManager::AddListener(this, &QuestsMenu::OnDailyUpdated);
        subscribed_ = true;
    }
    // Saved after MakeRows, so the isNew marks it cleared go into the save.
    main->SaveData();
}

void QuestsMenu::Disabled() {
    if (subscribed_) core::EventManager::RemoveListener(this, &QuestsMenu::OnDailyUpdated);
    subscribed_ = false;
    DestroyRows();
}

void QuestsMenu::MakeRows() {
    auto* quests = engine().Find<progress::QuestManager>();
    engine::SceneObject* row = menuItem.Get();
    engine::SceneObject* parent = parenContainer.Get();
    if (!quests || !row || !parent) return;
    for (progress::Quest& q : quests->Set()) {
        // The template itself is filled before each copy, so a copy already has its quest when
        // SetActive turns it on.
        SetUpQuestRow(*row, *quests, q);
        engine::SceneObject& copy = engine().Copy(*row, parent);
        copy.SetActive(true);
        spawnedItems.push_back(copy.handle());
        // Cleared only after the row has taken the quest, so the row still gets the mark as it
        // was.
        q.isNew = false;
    }
}

void QuestsMenu::DestroyRows() {
    for (auto& r : spawnedItems)
        if (engine::SceneObject* o = r.Get()) engine().Destroy(*o);
    spawnedItems.clear();
}

void QuestsMenu::OnDailyUpdated(core::DailyUpdatedEvent&) {
    // The drawing code saves the new set itself.
    DestroyRows();
    MakeRows();
}

}  // namespace shop
