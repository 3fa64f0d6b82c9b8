/*
 * Connects the object templates to the two parts that use them: the pool, which receives stock for
 * pickups, hazards and goals, and the spawn manager, which receives the templates to place. Both
 * take them from the same Templates list, so that has to be filled first.
 */
#include "content/Spawning.h"

#include <string_view>

#include "content/ContentFolder.h"
#include "content/Goals.h"
#include "content/Hazards.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "spawn/SpawnManager.h"

namespace content {

std::string SpawnDataDir() {
    return ContentFolder() + "/data";
}

void AddSpawnStock(core::PoolManager& pool, const Templates& templates) {
    AddPickupStock(pool, templates);
    AddHazardStock(pool, templates);
    AddGoalStock(pool, templates);
}

void SetSpawnTemplates(spawn::SpawnManager& spawner, const Templates& templates) {
    spawner.star = templates.Find(names::kStar);
    spawner.staticStar = templates.Find(names::kStaticStar);
    // Star rain rains the ordinary star: it must bear a name the star quests count.
    spawner.starsRain = spawner.star;
    // Cleared first, so a repeated call does not list the pickups twice.
    spawner.abilities.clear();
    // A pickup that is not found is logged by Find and still takes its place as an empty entry, so
    // the list has five entries in this order.
    for (std::string_view p : {names::kShieldPickup, names::kDoubleCoinsPickup,
                               names::kMagnetPickup, names::kStarsRainPickup, names::kTurboPickup})
        spawner.abilities.emplace_back(templates.Find(p));
    SetGoalTemplates(spawner, templates);
}

}  // namespace content
