#include "world/Tile.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "world/TileManager.h"

namespace world {

void Tile::OnObjectSpawn() {
    // The spawner is reached as the pooled object it is, so the grid needs none of spawn/.
    if (auto* decoration = dynamic_cast<core::IPooledObject*>(flowers.Untyped()))
        decoration->OnObjectSpawn();
    else
        engine::LogError("Tile: \"" + object().name + "\" has no decoration spawner");
}

void Tile::FirstFrame() {
    tileManager = engine().Find<TileManager>();
}

void Tile::Disabled() {
    // Only a tile that has been in play was counted by the grid; the copies deactivated while
    // the stock is made have not found the grid yet.
    if (type != TileTypes::Diagonal) return;
    if (TileManager* grid = tileManager.Get()) grid->tilesHistory[TileTypes::Diagonal] -= 1;
}

void Tile::Handles(engine::HandleVisitor& map) {
    map(diagonalSpawnPoints);
    map(spawnPoints);
    map(flowers);
    map(tileManager);
}

}  // namespace world
