#include "content/Spawning.h"

#include <string_view>

#include "content/Templates.h"
#include "core/PoolManager.h"
#include "spawn/SpawnManager.h"

namespace content {

std::string SpawnDataDir() {
    return std::string(LEAFHOP_CONTENT_DIR) + "/data";
}

void AddSpawnStock(core::PoolManager& pool, const Templates& templates) {
    auto add = [&](std::string_view name, std::int32_t count) {
        pool.pool.push_back({count, templates.Find(name)});
    };
    for (std::string_view h :
         {names::kThorns, names::kSpikes, names::kWalker, names::kStone, names::kSnare})
        add(h, kHazardStock);
    add(names::kStar, kStarStock);
    for (std::string_view p : {names::kShieldPickup, names::kDoubleCoinsPickup,
                               names::kMagnetPickup, names::kStarsRainPickup, names::kTurboPickup})
        add(p, kPickupStock);
}

void SetSpawnTemplates(spawn::SpawnManager& spawner, const Templates& templates) {
    spawner.star = templates.Find(names::kStar);
    // Until a star of its own comes with the pick-ups, star rain places the ordinary star.
    spawner.starsRain = spawner.star;
    spawner.abilities.clear();
    for (std::string_view p : {names::kShieldPickup, names::kDoubleCoinsPickup,
                               names::kMagnetPickup, names::kStarsRainPickup, names::kTurboPickup})
        spawner.abilities.emplace_back(templates.Find(p));
}

}  // namespace content
