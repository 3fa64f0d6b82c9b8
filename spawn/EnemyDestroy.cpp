#include "spawn/EnemyDestroy.h"

#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "pickups/AbilityManager.h"

namespace spawn {

void EnemyDestroy::Created() {
    poolManager = engine().Find<core::PoolManager>();
}

void EnemyDestroy::ContactBegins(engine::SceneObject& other) {
    if (broken_ || other.name != "Player") return;
    const auto* abilities = other.GetComponent<pickups::AbilityManager>();
    if (!abilities || abilities->activeAbility != pickups::AbilityTypes::Shield) return;
    if (const engine::SceneObject* burst = particles.Get())
        engine().Copy(*burst, object().position());
    // Gone at this frame's step rather than at once: leaving in the middle of the contact's
    // delivery could keep it from reaching the character, whose shield must count the hit.
    broken_ = true;
}

void EnemyDestroy::Frame() {
    if (!broken_) return;
    broken_ = false;
    if (core::PoolManager* pool = poolManager.Get())
        pool->DestroySpawned(object());
    else
        object().SetActive(false);
}

}  // namespace spawn
