#include "content/GameScene.h"

#include "core/PoolManager.h"
#include "pickups/AbilityManager.h"
#include "player/BaseMovement.h"
#include "player/Player.h"
#include "player/SwipeHandler.h"
#include "run/GameFlowManager.h"
#include "run/LevelManager.h"
#include "services/InterstitialAdsManager.h"
#include "spawn/SpawnManager.h"
#include "ui/AudioManager.h"
#include "ui/WidgetManager.h"
#include "world/Tile.h"
#include "world/TileManager.h"

namespace content {
namespace {

engine::SceneObject& Root(engine::Engine& e, const char* name) {
    engine::SceneObject& o = e.CreateObject(name);
    o.SetActive(false);  // started together with the rest of the scene
    return o;
}

void AttachObstacles(GameContent& c, engine::SceneObject* tileTemplate, const std::string& dir) {
    if (!tileTemplate) return;
    auto* tile = tileTemplate->GetComponent<world::Tile>();
    if (!tile) return;
    engine::Engine& e = tileTemplate->engine();
    spawn::TemplateLookup find = [&e](std::string_view name) { return e.FindTemplate(name); };
    const auto& sets = c.assets.LoadTileObstacles(
        tileTemplate->name, dir + "/obstacles/" + tileTemplate->name + ".json", find,
        c.hazards.thorns);
    tile->easyObstaclesSet = &sets.easy;
    tile->mediumObstaclesSet = &sets.medium;
    tile->hardObstaclesSet = &sets.hard;
}

void BuildGameScene(engine::Engine& e, GameContent& c) {
    engine::SceneObject& poolObject = Root(e, "Pool");
    auto& pool = poolObject.AddComponent<core::PoolManager>();
    auto stock = [&pool](engine::SceneObject* t, int count) {
        if (t) pool.pool.push_back({count, t});
    };
    stock(c.tiles.tile, GameTuning::kTileStock);
    stock(c.tiles.tile2, GameTuning::kTileStock);
    for (auto* t : c.tiles.diagonalTiles) stock(t, GameTuning::kTileStock);
    for (auto* t : c.tiles.diagonalTiles2) stock(t, GameTuning::kTileStock);
    for (auto* t : c.hazards.All())
        stock(t, t == c.hazards.star ? GameTuning::kHazardStock : GameTuning::kHazardStock);

    engine::SceneObject& gridObject = Root(e, "Tiles");
    auto& grid = gridObject.AddComponent<world::TileManager>();
    grid.distanceToSpawnNewTile = GameTuning::kTileDistance;
    grid.tile = c.tiles.tile;
    grid.tile2 = c.tiles.tile2;
    for (auto* t : c.tiles.diagonalTiles) grid.diagonalTiles.emplace_back(t);
    for (auto* t : c.tiles.diagonalTiles2) grid.diagonalTiles2.emplace_back(t);

    engine::SceneObject& playerObject = Root(e, "Player");
    playerObject.AddComponent<engine::CircleShape>(GameTuning::kPlayerRadius);
    auto& mover = playerObject.AddComponent<player::BaseMovement>();
    mover.initialSpeed = mover.speed = GameTuning::kPlayerSpeed;
    auto& hero = playerObject.AddComponent<player::Player>();
    auto& abilities = playerObject.AddComponent<pickups::AbilityManager>();
    engine::SceneObject& skeleton = e.CreateObject("Skeleton", &playerObject);
    hero.skeleton = &skeleton;
    engine::SceneObject& magnet = e.CreateObject("MagnetEffect", &playerObject);
    magnet.SetActive(false);
    engine::SceneObject& shield = e.CreateObject("ShieldEffect", &playerObject);
    shield.SetActive(false);
    abilities.magnet = &magnet;
    abilities.shield = &shield;

    engine::SceneObject& spawnerObject = Root(e, "Spawner");
    auto& spawner = spawnerObject.AddComponent<spawn::SpawnManager>();
    spawner.star = c.hazards.star;
    spawner.starsRain = c.hazards.starsRain;
    for (auto* a : c.hazards.abilities) spawner.abilities.emplace_back(a);
    spawner.tileManager = &grid;
    spawner.veryEasyChances = &c.assets.veryEasyChances;
    spawner.easyChances = &c.assets.easyChances;
    spawner.mediumChances = &c.assets.mediumChances;
    spawner.hardChances = &c.assets.hardChances;
    spawner.ultraHardChances = &c.assets.ultraHardChances;

    engine::SceneObject& screens = Root(e, "Screens");
    auto& widgets = screens.AddComponent<ui::WidgetManager>();
    screens.AddComponent<ui::AudioManager>();

    engine::SceneObject& cameraObject = Root(e, "Camera");
    cameraObject.AddComponent<engine::Camera>().size = 13.5f;

    engine::SceneObject& input = Root(e, "Input");
    input.AddComponent<player::SwipeHandler>();

    engine::SceneObject& runObject = Root(e, "Run");
    runObject.AddComponent<run::LevelManager>();
    runObject.AddComponent<services::InterstitialAdsManager>();
    auto& flow = runObject.AddComponent<run::GameFlowManager>();
    flow.delayBeforeEndGameScreen = 1.f;
    flow.startPriceForHeart = 50;
    flow.delayAfterRessurecting = 0.5f;
    flow.widgetManager = &widgets;

    e.ActivateTogether({&poolObject, &gridObject, &playerObject, &spawnerObject, &screens,
                        &cameraObject, &input, &runObject});
}

}  // namespace

std::shared_ptr<GameContent> MakeGameContent(engine::Engine& e, const std::string& dataDir) {
    auto c = std::make_shared<GameContent>();
    c->tiles = MakeTileTemplates(e);
    c->hazards = MakeHazardTemplates(e);
    c->assets.LoadSpawnChances(dataDir + "/SpawnChances.json");
    AttachObstacles(*c, c->tiles.tile, dataDir);
    AttachObstacles(*c, c->tiles.tile2, dataDir);
    for (auto* t : c->tiles.diagonalTiles) AttachObstacles(*c, t, dataDir);
    for (auto* t : c->tiles.diagonalTiles2) AttachObstacles(*c, t, dataDir);
    return c;
}

std::shared_ptr<GameContent> RegisterGameScene(engine::Engine& e) {
    std::shared_ptr<GameContent> c = MakeGameContent(e, std::string(LEAFHOP_CONTENT_DIR) + "/data");
    e.scenes().Register("Game", [c](engine::Engine& engine) { BuildGameScene(engine, *c); });
    return c;
}

}  // namespace content
