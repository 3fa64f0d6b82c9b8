// What the spawn director places, and the obstacle sets of each tile template.
#include <string>
#include <string_view>

#include "content/Art.h"
#include "content/Spawning.h"
#include "content/Templates.h"
#include "host/engine/Engine.h"
#include "spawn/Blocking.h"
#include "spawn/DeathDealer.h"
#include "spawn/SpawnAssets.h"
#include "spawn/Trap.h"
#include "world/Tile.h"

namespace content {

namespace {

engine::SceneObject& Make(engine::Engine& e, Templates& templates, std::string_view name,
                          const char* sprite, int order) {
    engine::SceneObject& t = e.CreateTemplate(std::string(name));
    t.AddComponent<Art>(sprite, order);
    templates.Add(t);
    return t;
}

void MakeDeadly(engine::Engine& e, Templates& templates, std::string_view name,
                const char* sprite) {
    engine::SceneObject& t = Make(e, templates, name, sprite, kHazardOrder);
    t.AddComponent<engine::CircleShape>(kHazardRadius);
    t.AddComponent<spawn::DeathDealer>();
}

void AttachObstacles(engine::Engine& e, const Templates& templates, std::string_view tileName) {
    engine::SceneObject* t = templates.Find(tileName);
    world::Tile* tile = t ? t->GetComponent<world::Tile>() : nullptr;
    if (!tile) return;
    spawn::TemplateLookup find = [&e](std::string_view name) { return e.FindTemplate(name); };
    spawn::TileObstacles sets = spawn::LoadTileObstacles(
        tileName, SpawnDataDir() + "/obstacles/" + std::string(tileName) + ".json", find,
        templates.Find(names::kThorns));
    tile->easyObstaclesSet = sets.easy;
    tile->mediumObstaclesSet = sets.medium;
    tile->hardObstaclesSet = sets.hard;
}

}  // namespace

void BuildSpawnTemplates(engine::Engine& e, Templates& templates) {
    MakeDeadly(e, templates, names::kThorns, "hazard_thorns.svg");
    MakeDeadly(e, templates, names::kSpikes, "hazard_spikes.svg");
    // Stands where it is placed until the enemy behaviours give it its walk.
    MakeDeadly(e, templates, names::kWalker, "hazard_walker.svg");

    engine::SceneObject& stone =
        Make(e, templates, names::kStone, "hazard_stone.svg", kHazardOrder);
    stone.AddComponent<engine::BoxShape>(engine::Vec2{kStoneSize, kStoneSize});
    stone.AddComponent<spawn::Blocking>();

    engine::SceneObject& snare =
        Make(e, templates, names::kSnare, "hazard_snare.svg", kHazardOrder);
    snare.AddComponent<engine::CircleShape>(kHazardRadius);
    auto& trap = snare.AddComponent<spawn::Trap>();
    trap.healthPerTap = kSnareHealthPerTap;
    engine::SceneObject& burst = e.CreateObject("Burst", &snare);
    burst.SetActive(false);
    trap.particles = &burst;

    // The star and the pick-ups; what they do when touched comes with the pick-up behaviours.
    engine::SceneObject& star = Make(e, templates, names::kStar, "pickup_star.svg", kPickupOrder);
    star.AddComponent<engine::CircleShape>(kPickupRadius);
    const std::pair<std::string_view, const char*> pickups[] = {
        {names::kShieldPickup, "pickup_shield.svg"},
        {names::kDoubleCoinsPickup, "pickup_doublecoins.svg"},
        {names::kMagnetPickup, "pickup_magnet.svg"},
        {names::kStarsRainPickup, "pickup_starsrain.svg"},
        {names::kTurboPickup, "pickup_turbo.svg"},
    };
    for (const auto& [name, sprite] : pickups)
        Make(e, templates, name, sprite, kPickupOrder)
            .AddComponent<engine::CircleShape>(kPickupRadius);

    for (std::string_view tile : {names::kMeadowTile, names::kMeadowDiagonalTile,
                                  names::kAutumnTile, names::kAutumnDiagonalTile})
        AttachObstacles(e, templates, tile);
}

}  // namespace content
