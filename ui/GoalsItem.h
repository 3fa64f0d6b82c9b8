#pragma once

#include "host/anim/Skeleton.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "progress/Goal.h"
#include "progress/GoalManager.h"

namespace ui {

// A goal card with its animal's figure. Its labels are named the other way round from a goals-map
// entry's: `TMPgoal` shows the diamonds the goal pays and `TMPreward` the stars it asks for.
class GoalsItem : public engine::ComponentOf<GoalsItem> {
  public:
    progress::Goal goal;
    engine::Handle<progress::GoalManager> goalManager;  // set by the content, not read
    engine::Handle<anim::Skeleton> skeleton;
    engine::Handle<uikit::Label> TMPreward;
    engine::Handle<uikit::Label> TMPgoal;
    engine::Handle<uikit::Image> aura;

    void Handles(engine::HandleVisitor& map) override {
        map(goalManager);
        map(skeleton);
        map(TMPreward);
        map(TMPgoal);
        map(aura);
    }

  protected:
    void FirstFrame() override;
};

}  // namespace ui
