#pragma once

#include <cstdint>
#include <string>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "pickups/AbilityTypes.h"

namespace pickups {

class AbilityManager;

// An ability pick-up: touched by the character, its ability becomes the active one for its
// activations, with its icon in the ability panel.
class Ability : public engine::ComponentOf<Ability> {
  public:
    AbilityTypes abilityType = AbilityTypes::None;
    std::int32_t activationsLeft = 0;
    // The icon the ability panel shows (a sprite name).
    std::string sprite;
    engine::Handle<AbilityManager> abilityManager;

  protected:
    void Created() override;
    void ContactBegins(engine::SceneObject& other) override;
};

}  // namespace pickups
