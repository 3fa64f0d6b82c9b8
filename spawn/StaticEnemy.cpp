/*
 * Each hand-out lays a hazard and a pick-up along the unit direction from the object to a
 * reference tile, at the two configured distances. Both placements are given spawnedObjects, the
 * same list that Disabled later passes to ReturnAll with the pool found at hand-out.
 */
#include "spawn/StaticEnemy.h"

#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "world/TileManager.h"

namespace spawn {

void StaticEnemy::Created() {
    spawnedObjects.reserve(2);
}

void StaticEnemy::OnObjectSpawn() {
    const world::TileManager* grid = engine().Find<world::TileManager>();
    poolManager = engine().Find<core::PoolManager>();
    core::PoolManager* pool = poolManager.Get();
    // Placed by an arrival fill there is no tile being moved to: the line then runs towards the
    // tile the character stands on.
    const engine::SceneObject* tile = ReferenceTile(grid, true);
    if (!tile) tile = ReferenceTile(grid, false);
    if (!pool || !tile || staticEnemy.empty() || collectableItem.empty()) {
        engine::LogError("StaticEnemy: \"" + object().name + "\" cannot place its pair");
        return;
    }
    const engine::Vec2 pos = object().position().xy();
    const engine::Vec2 d = engine::Normalized(tile->position().xy() - pos);
    const engine::Vec2 nearSpot = pos + d * frontPosDistance;
    const engine::Vec2 farSpot = pos + d * backPosDistance;
    // One draw settles both placements, so the pair takes opposite spots: a 1 sends the pick-up to
    // backPosDistance and the hazard to frontPosDistance.
    const bool pickUpFar = engine().random().Range(0, 2) == 1;
    PlaceInto(*pool, collectableItem[0], pickUpFar ? farSpot : nearSpot, spawnedObjects);
    PlaceInto(*pool, staticEnemy[0], pickUpFar ? nearSpot : farSpot, spawnedObjects);
}

void StaticEnemy::Disabled() {
    ReturnAll(poolManager.Get(), spawnedObjects);
}

}  // namespace spawn
