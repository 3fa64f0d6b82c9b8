#pragma once

#include <cstdint>
#include <string>

namespace core {
class PoolManager;
}
namespace spawn {
class SpawnManager;
}

namespace content {

class Templates;

// Shapes and drawing orders of what is placed on the tiles.
inline constexpr float kHazardRadius = 0.45f;
inline constexpr float kStoneSize = 0.9f;
inline constexpr float kPickupRadius = 0.4f;
inline constexpr float kSnareHealthPerTap = 25.f;
inline constexpr int kHazardOrder = 0;
inline constexpr int kPickupOrder = 1;

// Stock of each placed template. Handed out in turn, so a template must cover the most that
// can be in play at once: a fill (four side and four corner points), the instant hazards of
// two moves, with room to spare so the pool never takes back one the player can still see.
inline constexpr std::int32_t kHazardStock = 16;
inline constexpr std::int32_t kStarStock = 16;
inline constexpr std::int32_t kPickupStock = 4;

// Where the spawning data lives: content/data.
std::string SpawnDataDir();

// The spawning part of the pool's stock.
void AddSpawnStock(core::PoolManager& pool, const Templates& templates);
// Gives the spawn director its templates (the star, star rain, the ability pick-ups).
void SetSpawnTemplates(spawn::SpawnManager& spawner, const Templates& templates);

}  // namespace content
