#pragma once

#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace progress {
class GoalManager;
class MainManager;
}  // namespace progress

namespace ui {

// The goals map: hands each entry its goal and marks the ones already completed.
class GoalsMap : public engine::ComponentOf<GoalsMap> {
  public:
    // One per goal, in goal order, each with a GoalItem.
    std::vector<engine::Handle<engine::SceneObject>> goalItems;

    void Handles(engine::HandleVisitor& map) override {
        for (auto& item : goalItems) map(item);
    }

  protected:
    void FirstFrame() override;

  private:
    engine::Handle<progress::GoalManager> goalManager;
    engine::Handle<progress::MainManager> mainManager;
};

}  // namespace ui
