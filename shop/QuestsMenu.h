#pragma once

#include <vector>

#include "core/GameEvent.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"
#include "progress/PlayerData.h"

namespace progress {
class MainManager;
class QuestManager;
}  // namespace progress

namespace shop {

// The quest list popup: a row per quest of the set each time it opens, the set's bonus. A new
// set drawn while it is open replaces the rows at once: a row of the old set would collect
// into a quest of the new one that shares its id.
class QuestsMenu : public engine::ComponentOf<QuestsMenu> {
  public:
    engine::Handle<engine::SceneObject> parenContainer;
    engine::Handle<engine::SceneObject> menuItem;  // the row template, with a QuestMenuItem
    engine::Handle<uikit::Label> TMPreward;

    const std::vector<engine::Handle<engine::SceneObject>>& rows() const { return spawnedItems; }

    void Handles(engine::HandleVisitor& map) override {
        map(parenContainer);
        map(menuItem);
        map(TMPreward);
    }

  protected:
    void Enabled() override;
    void Disabled() override;

  private:
    void MakeRows();
    void DestroyRows();
    void OnDailyUpdated(core::DailyUpdatedEvent& evt);

    std::vector<engine::Handle<engine::SceneObject>> spawnedItems;
    bool subscribed_ = false;
};

// Fills a row template for a quest of the set (the end-of-run screen lists rows too).
void SetUpQuestRow(engine::SceneObject& row, const progress::QuestManager& quests,
                   const progress::Quest& quest);

}  // namespace shop
