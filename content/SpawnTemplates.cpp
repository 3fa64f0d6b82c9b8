// The obstacle sets of each tile template.
#include <string>
#include <string_view>

#include "content/Hazards.h"
#include "content/Spawning.h"
#include "content/Templates.h"
#include "host/engine/Engine.h"
#include "spawn/SpawnAssets.h"
#include "world/Tile.h"

namespace content {

namespace {

void AttachObstacles(engine::Engine& e, const Templates& templates, std::string_view tileName) {
    // Find logs a missing template, so the early return below adds no message of its own and the
    // tile's sets stay untouched.
    engine::SceneObject* t = templates.Find(tileName);
    world::Tile* tile = t ? t->GetComponent<world::Tile>() : nullptr;
    if (!tile) return;
    // Obstacles are looked up in the engine by name, not in the Templates list. The lambda refers
    // to the engine, so it must not outlive it.
    spawn::TemplateLookup find = [&e](std::string_view name) { return e.FindTemplate(name); };
    spawn::TileObstacles sets = spawn::LoadTileObstacles(
        tileName, SpawnDataDir() + "/obstacles/" + std::string(tileName) + ".json", find,
        templates.Find(names::kThorns));
    tile->easyObstaclesSet = sets.easy;
    tile->mediumObstaclesSet = sets.medium;
    tile->hardObstaclesSet = sets.hard;
}

}  // namespace

// The tiles and the thorns must already be in templates, which is why TemplatesFor calls this
// last.
void BuildSpawnTemplates(engine::Engine& e, Templates& templates) {
    for (std::string_view tile : {names::kMeadowTile, names::kMeadowDiagonalTile,
                                  names::kAutumnTile, names::kAutumnDiagonalTile})
        AttachObstacles(e, templates, tile);
}

}  // namespace content
