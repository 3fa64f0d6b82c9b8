/*
 * Turns a phase change into a new target for the object's mover. The ability manager is looked up
 * at the first frame and the character at each hand-out; a phase that finds either of them missing
 * leaves the target as it was.
 */
#include "pickups/Magnetable.h"

#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "pickups/AbilityManager.h"
#include "player/BaseMovement.h"
#include "player/Player.h"

namespace pickups {

void Magnetable::FirstFrame() {
    abilityManager = engine().Find<AbilityManager>();
    core::EventManager::AddListener(this, &Magnetable::OnNewPhaseEvent);
}

void Magnetable::Destroyed() {
    core::EventManager::RemoveListener(this, &Magnetable::OnNewPhaseEvent);
}

void Magnetable::OnObjectSpawn() {
    player = engine().Find<player::Player>();
    isMagneted = false;
    // The mover keeps its last target; a pick-up handed out again stays where it is put.
    if (player::BaseMovement* mover = baseMovement.Get())
        mover->MoveToPosition(object().position().xy());
}

void Magnetable::OnNewPhaseEvent(core::NewPhaseEvent&) {
    const AbilityManager* abilities = abilityManager.Get();
    if (!abilities || abilities->activeAbility != AbilityTypes::Magnet) return;
    const player::Player* p = player.Get();
    player::BaseMovement* mover = baseMovement.Get();
    // The mover gets a copy of the position: if the character hops on, the pick-up keeps heading
    // for the old spot.
    if (p && mover) mover->MoveToPosition(p->object().position().xy());
}

void Magnetable::Handles(engine::HandleVisitor& map) {
    map(baseMovement);
}

}  // namespace pickups
