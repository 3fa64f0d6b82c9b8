#pragma once

#include <vector>

#include "core/GameEvent.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/engine/Sequence.h"
#include "progress/PlayerData.h"

namespace shop {

// A short notice over the run each time a quest is passed. A freed animal's event carries no
// quest and shows none: the notice says a quest is complete.
class QuestNotificationManager : public engine::ComponentOf<QuestNotificationManager> {
  public:
    engine::Handle<engine::SceneObject> questItemParent;
    engine::Handle<engine::SceneObject> questItem;  // the notice template
    float lifetime = 0.5f;                          // scaled seconds a notice stays
    std::vector<progress::Quest> quests;            // each quest announced

    void OnQuestCompleteEvent(core::QuestCompletedEvent& evt);

    void Handles(engine::HandleVisitor& map) override {
        map(questItemParent);
        map(questItem);
    }

  protected:
    void FirstFrame() override;
    void Destroyed() override;

  private:
    engine::Sequence RemoveLater(engine::Handle<engine::SceneObject> notice);
    bool subscribed_ = false;
};

}  // namespace shop
