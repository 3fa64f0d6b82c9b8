#pragma once

#include <memory>

#include "content/HazardTemplates.h"
#include "content/StandInTiles.h"
#include "host/engine/Engine.h"
#include "spawn/SpawnAssets.h"

namespace content {

// What the game scene is built from: the templates and the spawning data. Made once per engine
// and kept for as long as the scene is registered.
struct GameContent {
    TileTemplates tiles;
    HazardTemplates hazards;
    spawn::SpawnAssets assets;
};

// Makes the templates and loads the data assets from `dataDir` (content/data).
std::shared_ptr<GameContent> MakeGameContent(engine::Engine& e, const std::string& dataDir);

// Registers the game scene "Game". Its objects start together in this order, which the run
// relies on: the pool, the tile grid (it subscribes to the new phase before the character),
// the character, the spawn director, the screens, the camera, the swipe reader, and last the
// run lifecycle, whose run start comes after the pool has stocked and after the character has
// read the first-run flag.
std::shared_ptr<GameContent> RegisterGameScene(engine::Engine& e);

// The scene's tuning that the content sets.
struct GameTuning {
    static constexpr int kTileDistance = 4;
    static constexpr float kPlayerSpeed = 16.f;
    static constexpr float kPlayerRadius = 0.35f;
    static constexpr int kTileStock = 12;
    static constexpr int kHazardStock = 16;
    static constexpr int kPickupStock = 8;
};

}  // namespace content
