/*
 * Shared helpers for behaviours that place objects around a tile: choosing the tile, measuring the
 * side from its centre, and handing pooled instances out and back. PlaceInto fills the list that
 * ReturnAll later empties.
 */
#include "spawn/Placement.h"

#include <cmath>

#include "core/Directions.h"
#include "core/PoolManager.h"
#include "host/engine/SceneObject.h"
#include "world/TileManager.h"

namespace spawn {

namespace {
// Treats b as lying at z = 0, so a depth difference counts against equality.
bool Equal(engine::Vec3 a, engine::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z;
    return dx * dx + dy * dy + dz * dz < engine::kVectorEpsilonSqr;
}
}  // namespace

engine::SceneObject* ReferenceTile(const world::TileManager* grid, bool isInstant) {
    if (!grid) return nullptr;
    return isInstant ? grid->nextTile.Get() : grid->currentTile.Get();
}

engine::Vec3 Direction3(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 v = to - from;
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Avoids dividing by a length near zero; the zero vector then matches no side.
    if (length <= engine::kNormalizeEpsilon) return {};
    return {v.x / length, v.y / length, v.z / length};
}

Side SideOf(engine::Vec3 d) {
    if (Equal(d, core::Directions::left)) return Side::Left;
    if (Equal(d, core::Directions::right)) return Side::Right;
    if (Equal(d, core::Directions::up)) return Side::Up;
    if (Equal(d, core::Directions::down)) return Side::Down;
    return Side::None;
}

// Depth takes part: an offset of (3, 0, 4) becomes (0.6, 0, 0.8), which is Side::None. So does a
// diagonal offset.
Side SideOf(const engine::SceneObject& tile, const engine::SceneObject& object) {
    return SideOf(Direction3(tile.position(), object.position()));
}

void PlaceInto(core::PoolManager& pool, const engine::Handle<engine::SceneObject>& objectTemplate,
               engine::Vec2 at, PlacedList& placed) {
    if (engine::SceneObject* instance = pool.Spawn(objectTemplate, at))
        placed.emplace_back(instance);
}

// Handles that no longer resolve are skipped. With a null pool nothing is returned, yet the list
// is still emptied.
void ReturnAll(core::PoolManager* pool, PlacedList& placed) {
    if (pool)
        for (const auto& h : placed)
            if (engine::SceneObject* o = h.Get()) pool->DestroySpawned(*o);
    placed.clear();
}

}  // namespace spawn
