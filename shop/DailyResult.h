#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace shop {

// The completed and the failed panels of a quest set: the set's bonus, and their buttons.
class DailyResult : public engine::ComponentOf<DailyResult> {
  public:
    engine::Handle<uikit::Label> TMPreward;

    void AddHour();
    void GoToNewQuests();
    void GetReward();

    void Handles(engine::HandleVisitor& map) override { map(TMPreward); }

  protected:
    void Enabled() override;
};

}  // namespace shop
