#pragma once

#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"
#include "progress/Goal.h"

namespace ui {

// One entry of the goals map: its goal's stars and reward on the labels; a completed entry
// puts away its aura and info bar.
class GoalItem : public engine::ComponentOf<GoalItem> {
  public:
    engine::Handle<uikit::Label> TMPreward;
    engine::Handle<uikit::Label> TMPgoal;
    engine::Handle<engine::SceneObject> infoBar;
    engine::Handle<engine::SceneObject> aura;
    bool isCompleted = false;
    progress::Goal goal;

    void Handles(engine::HandleVisitor& map) override {
        map(TMPreward);
        map(TMPgoal);
        map(infoBar);
        map(aura);
    }

  protected:
    void Frame() override;

  private:
    std::optional<std::int32_t> shownReward_;
    std::optional<std::int32_t> shownGoal_;
};

}  // namespace ui
