#pragma once

#include "host/engine/Engine.h"

namespace pickups {
class AbilityManager;
}

namespace spawn {

// Makes its object deadly: the character dies on touching it unless the shield holds. The
// character controller and the shield test for it; it does nothing itself.
class DeathDealer : public engine::ComponentOf<DeathDealer> {
  public:
    engine::Handle<pickups::AbilityManager> abilityManager;

  protected:
    void FirstFrame() override;
};

}  // namespace spawn
