#pragma once

#include <string>

namespace core {
class PoolManager;
}
namespace spawn {
class SpawnManager;
}

namespace content {

class Templates;

// How many taps free the character from a snare: each takes this much of its 100 health.
inline constexpr float kSnareHealthPerTap = 25.f;

// Where the spawning data lives: content/data.
std::string SpawnDataDir();

// The spawning part of the pool's stock: the hazards, the stars and the ability pick-ups.
void AddSpawnStock(core::PoolManager& pool, const Templates& templates);
// Gives the spawn director its templates (the star, star rain, the ability pick-ups).
void SetSpawnTemplates(spawn::SpawnManager& spawner, const Templates& templates);

}  // namespace content
