#pragma once

#include "core/GameEvent.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace progress {
class MainManager;
}

namespace shop {

// The badge on the menu's quest button: how many quests of the set are still open. It hides
// itself at none and stays hidden for the rest of the scene.
class RemainedQuestsCounter : public engine::ComponentOf<RemainedQuestsCounter> {
  public:
    engine::Handle<uikit::Label> TMPquestsCount;

    void UpdateCounter();
    void OnQuestCompleted(core::QuestCompletedEvent& evt);
    void OnDailyUpdated(core::DailyUpdatedEvent& evt);

    void Handles(engine::HandleVisitor& map) override { map(TMPquestsCount); }

  protected:
    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;

  private:
    engine::Handle<progress::MainManager> mainManager;
    bool updated = false;
    bool subscribed_ = false;
};

}  // namespace shop
