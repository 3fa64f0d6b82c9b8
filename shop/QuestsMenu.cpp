/*
 * Builds the quest rows when the popup is enabled and destroys them when it is disabled. For each
 * quest the one template is filled first and copied second, so the copy carries that quest's data,
 * and the copy's handle is kept for the later removal.
 */
#include "shop/QuestsMenu.h"

#include <string>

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
    // A quest without a catalogue entry must clear this field, or the row would keep the details
    // of the quest before it.
    item->questDetails = d ? std::optional<progress::QuestDetails>(*d) : std::nullopt;
    item->questProgress = quest;
}

void QuestsMenu::Enabled() {
    auto* quests = engine().Find<progress::QuestManager>();
    auto* main = engine().Find<progress::MainManager>();
    if (!quests || !main) return;
    if (TMPreward) TMPreward->SetText(std::to_string(quests->reward));
    engine::SceneObject* row = menuItem.Get();
    engine::SceneObject* parent = parenContainer.Get();
    if (row && parent) {
        for (progress::Quest& q : quests->Set()) {
            SetUpQuestRow(*row, *quests, q);
            engine::SceneObject& copy = engine().Copy(*row, parent);
            copy.SetActive(true);
            spawnedItems.push_back(copy.handle());
            // Cleared only after the copy, so the row just made still carries the flag while the
            // set no longer does. The save comes after the loop for the same reason: the flags
            // have changed by then.
            q.isNew = false;
        }
    }
    main->SaveData();
}

void QuestsMenu::Disabled() {
    for (auto& r : spawnedItems)
        if (engine::SceneObject* o = r.Get()) engine().Destroy(*o);
    spawnedItems.clear();
}

}  // namespace shop
