#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/GameEvent.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"
#include "world/TileTypes.h"

namespace core {
class PoolManager;
}

namespace world {

// The three-by-three block of tiles around the character. When a move starts it lays the three
// tiles beyond the destination and shifts so that the destination is the centre; on arrival it
// gives back the three tiles left behind. It keeps at most two diagonal tiles in play.
class TileManager : public engine::ComponentOf<TileManager> {
  public:
    // The nine cells of the block.
    enum class Directions : std::int32_t {
        upLeft = 0,
        up = 1,
        upRight = 2,
        centerLeft = 3,
        center = 4,
        centerRight = 5,
        downLeft = 6,
        down = 7,
        downRight = 8,
    };
    using Row = std::array<engine::Handle<engine::SceneObject>, 3>;

    // Distance between the centres of two neighbouring tiles.
    std::int32_t distanceToSpawnNewTile = 0;
    // The tile the character is moving to; empty while it stands on a tile.
    engine::Handle<engine::SceneObject> nextTile;
    // The tile the character stands on; during a move, the one it is leaving.
    engine::Handle<engine::SceneObject> currentTile;
    // Ordinary tile templates of the first and second map.
    engine::Handle<engine::SceneObject> tile;
    engine::Handle<engine::SceneObject> tile2;
    // Row 0 is the upper row, column 0 the left; [1][1] is the centre.
    std::vector<Row> tilesMap;
    // Given back when the next phase begins.
    std::vector<engine::Handle<engine::SceneObject>> toDestroy;
    engine::Handle<core::PoolManager> poolManager;
    // Direction in which the current tile is to be left; written by the spawn director.
    engine::Vec2 exitDirection;
    // The map in play ("map2" selects the second map's tiles): the game state's at each start
    // of the grid; without a game state (a bare grid) what was set here.
    std::string currentMap;
    // One key, Diagonal: the diagonal tiles in play.
    std::map<TileTypes, std::int32_t> tilesHistory;
    // Diagonal tile templates of each map; only the first is used.
    std::vector<engine::Handle<engine::SceneObject>> diagonalTiles;
    std::vector<engine::Handle<engine::SceneObject>> diagonalTiles2;

    // The cells' unit offsets, in this order.
    static constexpr std::array<std::pair<Directions, engine::Vec2>, 9> directions{{
        {Directions::upLeft, {-1.f, 1.f}},
        {Directions::up, {0.f, 1.f}},
        {Directions::upRight, {1.f, 1.f}},
        {Directions::centerLeft, {-1.f, 0.f}},
        {Directions::center, {0.f, 0.f}},
        {Directions::centerRight, {1.f, 0.f}},
        {Directions::downLeft, {-1.f, -1.f}},
        {Directions::down, {0.f, -1.f}},
        {Directions::downRight, {1.f, -1.f}},
    }};
    // Offsets from the tile moved to of the three tiles laid beyond it: left to right for a new
    // row, top to bottom for a new column. Only up, down, centerLeft and centerRight are used.
    static const std::array<engine::Vec2, 3>& itemsByDir(Directions d);

    // Lays the first block around the world origin.
    void InitialSpawn();
    // A move in `dir` has started.
    void SpawnTile(engine::Vec2 dir);
    void onNewPhaseEvent(const core::NewPhaseEvent& evt);
    // Calls off the move in progress (the character was sent back to `currentTile`): the three
    // tiles laid for it go back to the pool and the block, `toDestroy` and `nextTile` are as
    // they were before the move. Does nothing but empty `nextTile` when no shift can be undone.
    void UndoSpawnTile();

    engine::SceneObject* GetExitDirectionTile() const;
    engine::SceneObject* GetNextTileIfNotExist() const { return GetExitDirectionTile(); }
    engine::SceneObject* GetCurrentTile() const { return currentTile.Get(); }
    engine::SceneObject* GetNextTile() const { return nextTile.Get(); }
    // (0, 0) when there is no such tile.
    engine::Vec2 GetCurrentTilePosition() const;
    engine::Vec2 GetNextTilePosition() const;

    static Directions dirToDirections(engine::Vec2 dir);

  protected:
    void Created() override;
    void Destroyed() override;

  private:
    bool SpawnNextTiles(Directions d, Row& laid);
    void ShiftTiles(engine::Vec2 dir, const Row& laid);
    core::PoolManager* Pool();
    bool HasFree(const engine::Handle<engine::SceneObject>& tileTemplate, std::size_t needed);

    // The block before the last shift and the tiles laid for it, while that move can be undone.
    std::array<Row, 3> beforeMove_;
    Row laidForMove_;
    bool moveUndoable_ = false;
};

}  // namespace world
