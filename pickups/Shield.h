#pragma once

#include "core/GameEvent.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace pickups {

class AbilityManager;

// On the character: while the shield is active, a hazard's touch hides the shield's effect and
// costs one activation at the next new phase, however many hazards touched it meanwhile.
class Shield : public engine::ComponentOf<Shield> {
  public:
    engine::Handle<AbilityManager> abilityManager;
    // A hazard has touched the shield since the last new phase.
    bool isHit = false;

    void OnNewPhaseEvent(core::NewPhaseEvent& evt);

  protected:
    void Created() override;
    void Destroyed() override;
    void ContactBegins(engine::SceneObject& other) override;
};

}  // namespace pickups
