/*
 * Places pooled objects along the ray from the reference tile's centre through this object's own
 * position, and records them in spawnedObjects. Disabled hands that list back, so a placement
 * lasts until the spawner itself is disabled.
 */
#include "spawn/SpawnFewOnLine.h"

#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "world/TileManager.h"

namespace spawn {

void SpawnFewOnLine::Created() {
    poolManager = engine().Find<core::PoolManager>();
    tileManager = engine().Find<world::TileManager>();
    spawnedObjects.reserve(2);
}

void SpawnFewOnLine::OnObjectSpawn() {
    // The handles taken in Created may have died since, so they are looked up again before use.
    if (!poolManager.alive()) poolManager = engine().Find<core::PoolManager>();
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    const engine::SceneObject* tile = ReferenceTile(tileManager.Get(), isInstant);
    core::PoolManager* pool = poolManager.Get();
    if (!pool || !tile || frontObj.empty() || backObj.empty()) {
        engine::LogError("SpawnFewOnLine: \"" + object().name + "\" cannot place its objects");
        return;
    }
    const engine::Vec2 c = tile->position().xy();
    const engine::Vec2 d = engine::Normalized(object().position().xy() - c);
    engine::Random& random = engine().random();
    const int r1 = random.Range(0, 10);
    const int r2 = r1 >= 5 ? random.Range(0, 10) : 0;
    // r1 is 5 to 9 half the time and r2 is 0 to 5 six times in ten, so the pair has a chance of
    // 0.5 * 0.6 = 0.3. With r1 = 4 there is no second draw and one object is placed.
    if (r1 >= 5 && r2 <= 5) {
        PlaceInto(*pool, frontObj[0], c + d * frontDistanceFromCenter, spawnedObjects);
        PlaceInto(*pool, backObj[0], c + d * backDistanceFromCenter, spawnedObjects);
        return;
    }
    const float t = random.Range(frontDistanceFromCenter, backDistanceFromCenter);
    PlaceInto(*pool, backObj[0], c + d * t, spawnedObjects);
}

void SpawnFewOnLine::Disabled() {
    ReturnAll(poolManager.Get(), spawnedObjects);
}

}  // namespace spawn
