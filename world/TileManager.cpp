/*
 * Keeps a moving window of nine pooled tiles around the character. InitialSpawn has to lay the
 * block first; SpawnTile then starts a move by laying three tiles, shifting `tilesMap` and listing
 * the three left behind, after which onNewPhaseEvent completes the move or UndoSpawnTile takes it
 * back. The free stock is checked before tiles are laid, so a shortage leaves the block as it was.
 * The diagonal count is shared with Tile: it is raised here when a diagonal is laid and lowered in
 * Tile::Disabled.
 */
#include "world/TileManager.h"

#include "core/Directions.h"
#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"

namespace world {

namespace {
constexpr std::array<engine::Vec2, 3> kRowUp{{{-1.f, 1.f}, {0.f, 1.f}, {1.f, 1.f}}};
constexpr std::array<engine::Vec2, 3> kRowDown{{{-1.f, -1.f}, {0.f, -1.f}, {1.f, -1.f}}};
constexpr std::array<engine::Vec2, 3> kColumnLeft{{{-1.f, 1.f}, {-1.f, 0.f}, {-1.f, -1.f}}};
constexpr std::array<engine::Vec2, 3> kColumnRight{{{1.f, 1.f}, {1.f, 0.f}, {1.f, -1.f}}};
}  // namespace

// Corners and the centre fall to the default and get the upper row.
const std::array<engine::Vec2, 3>& TileManager::itemsByDir(Directions d) {
    switch (d) {
        case Directions::down:
            return kRowDown;
        case Directions::centerLeft:
            return kColumnLeft;
        case Directions::centerRight:
            return kColumnRight;
        default:
            return kRowUp;
    }
}

void TileManager::Created() {
    poolManager = engine().Find<core::PoolManager>();
    // A move leaves exactly three tiles behind, so the list need not grow during a run.
    toDestroy.reserve(3);
    core::EventManager::AddListener(this, &TileManager::onNewPhaseEvent);
}

void TileManager::Destroyed() {
    core::EventManager::RemoveListener(this, &TileManager::onNewPhaseEvent);
}

core::PoolManager* TileManager::Pool() {
    // Looked up again if the pool was not in the scene yet when the grid was made.
    if (!poolManager.alive()) poolManager = engine().Find<core::PoolManager>();
    if (!poolManager.alive()) engine::LogError("TileManager: there is no object pool in the scene");
    return poolManager.Get();
}

// Call only after Pool() has returned non-null, since `poolManager` is dereferenced unchecked. A
// name for which the pool has no queue counts as zero free.
bool TileManager::HasFree(const engine::Handle<engine::SceneObject>& tileTemplate,
                          std::size_t needed) {
    const engine::SceneObject* t = tileTemplate.Get();
    if (!t) {
        engine::LogError("TileManager: a tile template is not set; no tiles laid");
        return false;
    }
    const core::PoolManager::Queue* queue = poolManager->GetObjectsByName(t->name);
    std::size_t free = queue ? queue->size() : 0;
    if (free >= needed) return true;
    engine::LogError("TileManager: " + std::to_string(needed) + " free \"" + t->name +
                     "\" needed but the pool has " + std::to_string(free) + "; no tiles laid");
    return false;
}

void TileManager::InitialSpawn() {
    // The map chosen in the game state when the run starts, not when the scene was built.
    if (const auto* state = engine().Find<progress::MainManager>(); state && state->currentMap)
        currentMap = *state->currentMap;
    // Overwrites the first map's templates in the fields themselves, so all later laying uses the
    // second map's without testing the map again.
    if (currentMap == "map2") {
        tile = tile2;
        diagonalTiles = diagonalTiles2;
    }
    tilesMap.clear();
    toDestroy.clear();
    tilesHistory.clear();
    tilesHistory[TileTypes::Diagonal] = 0;
    nextTile.Reset();

    core::PoolManager* pool = Pool();
    // Stopping here leaves `tilesMap` empty, which SpawnTile and GetExitDirectionTile recognise by
    // its size.
    if (!pool || !HasFree(tile, directions.size())) return;
    const float d = static_cast<float>(distanceToSpawnNewTile);
    for (std::size_t r = 0; r < 3; ++r) {
        Row& row = tilesMap.emplace_back();
        for (std::size_t c = 0; c < 3; ++c) {
            // Row 1, column 2 reads entry 5, (1, 0); with a distance of 10 that tile stands at
            // (10, 0).
            engine::Vec2 v = directions[3 * r + c].second;
            row[c] = pool->Spawn(tile, v * d);
            if (v == core::Directions::center) currentTile = row[c];
        }
    }
}

TileManager::Directions TileManager::dirToDirections(engine::Vec2 dir) {
    if (dir == core::Directions::up) return Directions::up;
    if (dir == core::Directions::down) return Directions::down;
    if (dir == core::Directions::left) return Directions::centerLeft;
    if (dir == core::Directions::right) return Directions::centerRight;
    return Directions::up;
}

// If laying fails, the block and `toDestroy` stay unchanged but `nextTile` keeps the destination,
// so the arrival still updates `currentTile`.
void TileManager::SpawnTile(engine::Vec2 dir) {
    if (tilesMap.size() != 3) {
        engine::LogError("TileManager: a move started before the first block was laid");
        return;
    }
    const Directions d = dirToDirections(dir);
    Row laid;
    moveUndoable_ = false;
    std::array<Row, 3> before{tilesMap[0], tilesMap[1], tilesMap[2]};
    if (dir == core::Directions::up) {
        // Set before SpawnNextTiles, which measures from it. `toDestroy` is likewise filled before
        // the shift, while row 2 is still the row being left.
        nextTile = tilesMap[0][1];
        if (!SpawnNextTiles(d, laid)) return;
        toDestroy.assign(tilesMap[2].begin(), tilesMap[2].end());
    } else if (dir == core::Directions::down) {
        nextTile = tilesMap[2][1];
        if (!SpawnNextTiles(d, laid)) return;
        toDestroy.assign(tilesMap[0].begin(), tilesMap[0].end());
    } else if (dir == core::Directions::left) {
        nextTile = tilesMap[1][0];
        if (!SpawnNextTiles(d, laid)) return;
        toDestroy.clear();
        for (const Row& row : tilesMap) toDestroy.push_back(row[2]);
    } else if (dir == core::Directions::right) {
        nextTile = tilesMap[1][2];
        if (!SpawnNextTiles(d, laid)) return;
        toDestroy.clear();
        for (const Row& row : tilesMap) toDestroy.push_back(row[0]);
    } else {
        nextTile = tilesMap[0][1];
        return;
    }
    ShiftTiles(dir, laid);
    beforeMove_ = before;
    laidForMove_ = laid;
    // Set last, once both the old block and the new tiles are recorded.
    moveUndoable_ = true;
}

void TileManager::UndoSpawnTile() {
    nextTile.Reset();
    if (!moveUndoable_ || tilesMap.size() != 3) return;
    moveUndoable_ = false;
    if (core::PoolManager* pool = poolManager.Get())
        for (const auto& t : laidForMove_) pool->DestroySpawned(t.Get());
    for (std::size_t r = 0; r < 3; ++r) tilesMap[r] = beforeMove_[r];
    // These tiles are part of the restored block again, so the next phase must not give them back.
    toDestroy.clear();
}

bool TileManager::SpawnNextTiles(Directions d, Row& laid) {
    core::PoolManager* pool = Pool();
    if (!pool) return false;
    const engine::SceneObject* next = nextTile.Get();
    if (!next) {
        engine::LogError("TileManager: the tile moved to is missing; no tiles laid");
        return false;
    }
    const engine::Handle<engine::SceneObject> none;
    const engine::Handle<engine::SceneObject>& diagonal =
        diagonalTiles.empty() ? none : diagonalTiles[0];

    // Choose all three first, so that a stock too small for the move lays nothing at all.
    std::array<bool, 3> isDiagonal{};
    // Diagonals in the row or column being left still count. From 0 the choices are yes, yes, no;
    // from 1 yes, no, no; from 2 three ordinary tiles.
    std::int32_t count = tilesHistory[TileTypes::Diagonal];
    std::size_t diagonals = 0;
    for (bool& choice : isDiagonal) {
        choice = count <= 1;
        if (choice) ++count, ++diagonals;
    }
    // An empty `diagonal` makes HasFree fail, but only when a diagonal is actually wanted.
    if (diagonals > 0 && !HasFree(diagonal, diagonals)) return false;
    if (diagonals < 3 && !HasFree(tile, 3 - diagonals)) return false;

    const engine::Vec2 from = next->position().xy();
    const float distance = static_cast<float>(distanceToSpawnNewTile);
    const std::array<engine::Vec2, 3>& offsets = itemsByDir(d);
    for (std::size_t i = 0; i < 3; ++i) {
        if (isDiagonal[i]) tilesHistory[TileTypes::Diagonal] += 1;
        // With the destination at (0, 10), a distance of 10 and a move up, the tiles land at (-10,
        // 20), (0, 20) and (10, 20).
        laid[i] = pool->Spawn(isDiagonal[i] ? diagonal : tile, from + offsets[i] * distance);
    }
    return true;
}

// Copies start at the side being left, so that no row or column is overwritten before it has been
// moved on.
void TileManager::ShiftTiles(engine::Vec2 dir, const Row& laid) {
    if (dir == core::Directions::up) {
        tilesMap[2] = tilesMap[1];
        tilesMap[1] = tilesMap[0];
        tilesMap[0] = laid;
    } else if (dir == core::Directions::down) {
        tilesMap[0] = tilesMap[1];
        tilesMap[1] = tilesMap[2];
        tilesMap[2] = laid;
    } else if (dir == core::Directions::left) {
        // A row A, B, C becomes A, A, B after these two passes, and then the new tile replaces the
        // first A.
        for (Row& row : tilesMap) row[2] = row[1];
        for (Row& row : tilesMap) row[1] = row[0];
        for (std::size_t r = 0; r < 3; ++r) tilesMap[r][0] = laid[r];
    } else if (dir == core::Directions::right) {
        for (Row& row : tilesMap) row[0] = row[1];
        for (Row& row : tilesMap) row[1] = row[2];
        for (std::size_t r = 0; r < 3; ++r) tilesMap[r][2] = laid[r];
    }
}

void TileManager::onNewPhaseEvent(const core::NewPhaseEvent& /*evt*/) {
    if (core::PoolManager* pool = poolManager.Get())
        for (const auto& t : toDestroy) pool->DestroySpawned(t.Get());
    toDestroy.clear();
    // The tiles left behind have been given back, so the old block can no longer be restored.
    moveUndoable_ = false;
    // A phase without a move in progress keeps the current tile rather than losing it.
    if (nextTile.alive()) currentTile = nextTile;
    nextTile.Reset();
}

// SpawnTile shifts the block at the start of a move, so during one this gives a neighbour of the
// destination, not of `currentTile`.
engine::SceneObject* TileManager::GetExitDirectionTile() const {
    if (tilesMap.size() != 3) return nullptr;
    if (exitDirection == core::Directions::down) return tilesMap[2][1].Get();
    if (exitDirection == core::Directions::left) return tilesMap[1][0].Get();
    if (exitDirection == core::Directions::right) return tilesMap[1][2].Get();
    return tilesMap[0][1].Get();
}

// The first block's centre also stands at (0, 0), so the result alone does not tell whether a tile
// exists.
engine::Vec2 TileManager::GetCurrentTilePosition() const {
    const engine::SceneObject* t = currentTile.Get();
    return t ? t->position().xy() : engine::Vec2{};
}

engine::Vec2 TileManager::GetNextTilePosition() const {
    const engine::SceneObject* t = nextTile.Get();
    return t ? t->position().xy() : engine::Vec2{};
}

}  // namespace world
