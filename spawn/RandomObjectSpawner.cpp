#include "spawn/RandomObjectSpawner.h"

#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace spawn {

void RandomObjectSpawner::Created() {
    poolManager = engine().Find<core::PoolManager>();
}

void RandomObjectSpawner::OnObjectSpawn() {
    if (!poolManager.alive()) poolManager = engine().Find<core::PoolManager>();
    core::PoolManager* pool = poolManager.Get();
    if (!pool || objects.empty()) {
        engine::LogError("RandomObjectSpawner: \"" + object().name +
                         (pool ? "\" has nothing to place" : "\" finds no object pool"));
        return;
    }
    int k = engine().random().Range(0, static_cast<int>(objects.size()));
    spawned = pool->Spawn(objects[static_cast<std::size_t>(k)], object().position().xy());
}

void RandomObjectSpawner::Disabled() {
    engine::SceneObject* placed = spawned.Get();
    spawned.Reset();
    if (!placed) return;
    // Decorations are handed out in turn: one that the pool has since moved onto another tile is
    // no longer ours to give back.
    if (placed->position().xy() != object().position().xy()) return;
    if (core::PoolManager* pool = poolManager.Get()) pool->DestroySpawned(*placed);
}

}  // namespace spawn
