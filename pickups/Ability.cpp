/*
 * Passes a touched pick-up's ability settings to the ability manager, which is looked up at
 * creation.
 */
#include "pickups/Ability.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "pickups/AbilityManager.h"

namespace pickups {

void Ability::Created() {
    abilityManager = engine().Find<AbilityManager>();
}

void Ability::ContactBegins(engine::SceneObject& other) {
    if (other.name != "Player") return;
    // When the handle is empty or its manager is gone, the manager on the touching object is used
    // instead.
    if (!abilityManager.alive()) abilityManager = other.GetComponent<AbilityManager>();
    AbilityManager* manager = abilityManager.Get();
    if (!manager) {
        engine::LogError("Ability: \"" + object().name +
                         "\" touched, but there is no ability manager");
        return;
    }
    manager->SetActiveAbility(abilityType, activationsLeft, sprite);
}

}  // namespace pickups
