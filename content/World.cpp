/*
 * Sets up the part of the game scene that tiles come from: an object pool stocked with tile and
 * decoration templates, and a tile manager told which templates make up each of the two maps.
 * Templates are looked up by name, so they have to be built before either step runs.
 */
#include "content/World.h"

#include "content/Templates.h"
#include "core/PoolManager.h"
#include "player/SwipeHandler.h"
#include "world/TileManager.h"

namespace content {

void AddWorldStock(core::PoolManager& pool, const Templates& templates) {
    // An unknown name still adds an entry, with a null template, after Find has logged it. The
    // calls below ask for 30 tiles and 8 x 32 = 256 decorations, 286 objects in total.
    auto add = [&](std::string_view name, std::int32_t count) {
        pool.pool.push_back({count, templates.Find(name)});
    };
    add(names::kMeadowTile, kOrdinaryTileStock);
    add(names::kMeadowDiagonalTile, kDiagonalTileStock);
    add(names::kAutumnTile, kOrdinaryTileStock);
    add(names::kAutumnDiagonalTile, kDiagonalTileStock);
    for (std::string_view d :
         {names::kDaisies, names::kMushrooms, names::kPebbles, names::kFerns, names::kFallenLeaves,
          names::kAcorns, names::kPinecones, names::kToadstools})
        add(d, kDecorationStock);
}

GameWorld BuildGameWorld(engine::Engine& e, const Templates& templates) {
    GameWorld w;
    w.poolObject = &e.CreateObject("PoolManager");
    w.pool = &w.poolObject->AddComponent<core::PoolManager>();
    AddWorldStock(*w.pool, templates);

    engine::SceneObject& grid = e.CreateObject("TileManager");
    world::TileManager& tm = grid.AddComponent<world::TileManager>();
    tm.distanceToSpawnNewTile = kTilePitch;
    tm.tile = templates.Find(names::kMeadowTile);
    tm.tile2 = templates.Find(names::kAutumnTile);
    // The diagonal kinds are lists, here with one template each, while the plain tile of a map is
    // a single pointer.
    tm.diagonalTiles = {templates.Find(names::kMeadowDiagonalTile)};
    tm.diagonalTiles2 = {templates.Find(names::kAutumnDiagonalTile)};
    tm.currentMap = "map1";
    w.tileManager = &tm;
    return w;
}

player::SwipeHandler& AddSwipeInput(engine::Engine& e) {
    return e.CreateObject("SwipeHandler").AddComponent<player::SwipeHandler>();
}

}  // namespace content
