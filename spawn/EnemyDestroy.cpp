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
    // From the pool's stock: nothing is made during a run. Without a pool (a bare scene) a copy.
    if (const engine::SceneObject* burst = particles.Get()) {
        core::PoolManager* pool = poolManager.Get();
        const engine::Vec3 at = object().position();
        if (!pool || !pool->GetObjectsByName(burst->name) || !pool->Spawn(*burst, at.xy()))
            engine().Copy(*burst, at);
    }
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
