/*
 * Splits a hazard's hit into two steps: contact hides the effect and sets isHit, and the next new
 * phase spends the activation and clears the flag.
 */
#include "pickups/Shield.h"

#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "pickups/AbilityManager.h"
#include "spawn/DeathDealer.h"

namespace pickups {

void Shield::Created() {
    // A manager on the same object is preferred; the engine-wide search is the fallback.
    abilityManager = object().GetComponent<AbilityManager>();
    if (!abilityManager) abilityManager = engine().Find<AbilityManager>();
    core::EventManager::AddListener(this, &Shield::OnNewPhaseEvent);
}

void Shield::Destroyed() {
    core::EventManager::RemoveListener(this, &Shield::OnNewPhaseEvent);
}

void Shield::ContactBegins(engine::SceneObject& other) {
    AbilityManager* abilities = abilityManager.Get();
    if (!abilities || abilities->activeAbility != AbilityTypes::Shield) return;
    if (!other.GetComponent<spawn::DeathDealer>()) return;
    isHit = true;
    abilities->SetAbilityVisibility(false);
}

// Three hazards within one phase set the same flag, so a count of 2 drops to 1.
void Shield::OnNewPhaseEvent(core::NewPhaseEvent&) {
    AbilityManager* abilities = abilityManager.Get();
    if (!abilities || abilities->activeAbility != AbilityTypes::Shield || !isHit) return;
    abilities->UseAbility();
    isHit = false;
}

}  // namespace pickups
