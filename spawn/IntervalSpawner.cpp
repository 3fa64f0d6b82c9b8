/*
 * Lays a row of pooled objects on hand-out and returns it when disabled. The reference tile gives
 * the direction, and the list of placed instances links the two steps.
 */
#include "spawn/IntervalSpawner.h"

#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "world/TileManager.h"

namespace spawn {

void IntervalSpawner::Created() {
    poolManager = engine().Find<core::PoolManager>();
    tileManager = engine().Find<world::TileManager>();
    if (objectsCount > 0) spawnedObjects.reserve(static_cast<std::size_t>(objectsCount));
}

void IntervalSpawner::OnObjectSpawn() {
    if (!poolManager.alive()) poolManager = engine().Find<core::PoolManager>();
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    engine::SceneObject* tile = ReferenceTile(tileManager.Get(), isInstant);
    currentTile = tile;
    nextDistance = 0.f;
    const engine::Vec2 pos = object().position().xy();
    direction = tile ? engine::Normalized(tile->position().xy() - pos) : engine::Vec2{};
    // A count below one is a valid empty row, so it leaves before the error check.
    if (objectsCount < 1) return;
    core::PoolManager* pool = poolManager.Get();
    if (!pool || !tile || objectsToSpawn.empty()) {
        engine::LogError("IntervalSpawner: \"" + object().name + "\" cannot lay its row");
        return;
    }
    for (std::int32_t i = 0; i < objectsCount; ++i) {
        const float j = engine().random().Range(-noise, noise);
        // Jitter goes across the row: along x when the row runs straight up or down, otherwise
        // along y.
        const engine::Vec2 sideways =
            direction.x == 0.f ? engine::Vec2{j, 0.f} : engine::Vec2{0.f, j};
        PlaceInto(*pool, objectsToSpawn[0], pos + direction * nextDistance + sideways,
                  spawnedObjects);
        // Advanced after placing, so the first object sits on the spawner's spot; a spacing of 2
        // gives 0, 2, 4.
        nextDistance += distanceBetweenObjects;
    }
}

void IntervalSpawner::Disabled() {
    ReturnAll(poolManager.Get(), spawnedObjects);
}

}  // namespace spawn
