#pragma once

#include <vector>

#include "host/engine/Handle.h"
#include "host/engine/Math.h"

namespace core {
class PoolManager;
}
namespace engine {
class SceneObject;
}
namespace world {
class TileManager;
}

namespace spawn {

// Which side of a tile an object stands on, from the tile's centre.
enum class Side { None, Left, Right, Up, Down };

// The tile a placement behaviour measures from: the tile being moved to for an object dropped by
// the instant step (`isInstant`), else the tile the character stands on. Null when the grid has
// no such tile.
engine::SceneObject* ReferenceTile(const world::TileManager* grid, bool isInstant);

// The vector from `from` to `to` divided by its length over x, y and z; zero when that length
// is 1e-5 or less.
engine::Vec3 Direction3(engine::Vec3 from, engine::Vec3 to);

// The side whose unit direction equals `d` (game-wide vector equality, z included).
Side SideOf(engine::Vec3 d);

// The side of `object` seen from `tile`'s centre.
Side SideOf(const engine::SceneObject& tile, const engine::SceneObject& object);

using PlacedList = std::vector<engine::Handle<engine::SceneObject>>;

// Hands out `objectTemplate` at (x, y) and records the instance in `placed`; a refusal of the
// pool (it logs why) records nothing.
void PlaceInto(core::PoolManager& pool, const engine::Handle<engine::SceneObject>& objectTemplate,
               engine::Vec2 at, PlacedList& placed);

// Gives every instance of `placed` back to the pool, in order, and empties the list.
void ReturnAll(core::PoolManager* pool, PlacedList& placed);

}  // namespace spawn
