#pragma once

#include <cstdint>

#include "host/engine/Engine.h"

namespace core {
class PoolManager;
}
namespace player {
class SwipeHandler;
}
namespace world {
class TileManager;
}

namespace content {

class Templates;

// Layout of the world, in world units.
inline constexpr std::int32_t kTilePitch = 4;
// Spawn points sit this far from a tile's centre, on its sides and its corners.
inline constexpr float kSpawnPointOffset = 1.5f;

// How many of each world template the pool makes. Tiles are lent: a block plus the row laid
// ahead of it is twelve tiles of one template at most, and two diagonal tiles. Decorations are
// handed out in turn, one per tile in play, so each template covers more than a full block.
inline constexpr std::int32_t kOrdinaryTileStock = 12;
inline constexpr std::int32_t kDiagonalTileStock = 3;
inline constexpr std::int32_t kDecorationStock = 32;

// What the world adds to the game scene.
struct GameWorld {
    engine::SceneObject* poolObject = nullptr;
    core::PoolManager* pool = nullptr;
    world::TileManager* tileManager = nullptr;
};

// Adds the object pool (its stock made before the first frame) and the tile grid to the scene
// being built. The pool comes first: the grid finds it when it is created.
GameWorld BuildGameWorld(engine::Engine& engine, const Templates& templates);
// The world's part of the pool's stock.
void AddWorldStock(core::PoolManager& pool, const Templates& templates);
// The swipe detector of a scene that reacts to swipes.
player::SwipeHandler& AddSwipeInput(engine::Engine& engine);

}  // namespace content
