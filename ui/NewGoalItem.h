#pragma once

#include "host/anim/Skeleton.h"
#include "host/engine/Handle.h"
#include "host/text/LocalizationBinding.h"
#include "ui/GoalItem.h"

namespace progress {
class GoalManager;
}

namespace ui {

// The new-goal card: the goal being worked on now, shown as a goals-map entry, its animal on
// the card's figure and its name on `name`. With the chain finished the card keeps its content and
// puts away its numbers, showing `allDone` instead.
class NewGoalItem : public engine::ComponentOf<NewGoalItem, GoalItem> {
  public:
    engine::Handle<anim::Skeleton> skeleton;
    engine::Handle<engine::SceneObject> allDone;
    engine::Handle<text::LocalizationBinding> name;

    void Handles(engine::HandleVisitor& map) override {
        GoalItem::Handles(map);
        map(skeleton);
        map(allDone);
        map(name);
    }

  protected:
    void FirstFrame() override;

  private:
    engine::Handle<progress::GoalManager> goalManager;
};

}  // namespace ui
