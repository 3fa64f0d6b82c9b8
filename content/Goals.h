#pragma once

#include <string_view>
#include <vector>

#include "host/anim/Animator.h"
#include "host/engine/Engine.h"
#include "progress/Goal.h"
#include "progress/GoalManager.h"

namespace core {
class PoolManager;
}
namespace spawn {
class SpawnManager;
}

namespace content {

class Templates;
namespace panels {
class ScenePanels;
}

namespace names {
// The current goal's animal, caged on a side of a tile, and the diamond it leaves when freed.
inline constexpr std::string_view kEnchantedAnimal = "EnchantedAnimal";
inline constexpr std::string_view kAnimalDiamond = "AnimalDiamond";
}  // namespace names

// The goal chain of content/data/Goals.json, read once.
const std::vector<progress::Goal>& GoalChain();

// The scene's goal manager on an object of its own, with the chain; `cue` is the animator the
// goal's "success" drives, if the scene shows one.
progress::GoalManager& AddGoalManager(engine::Engine& e, anim::Animator* cue = nullptr);

// The banner under the goal bar that pulses while the goal is reached; null without the panel.
anim::Animator* WireGoalReachedCue(panels::ScenePanels& panels);

// The animal and its diamond: templates, the pool's stock of them, and the director's template.
void BuildGoalTemplates(engine::Engine& e, Templates& templates);
void AddGoalStock(core::PoolManager& pool, const Templates& templates);
void SetGoalTemplates(spawn::SpawnManager& spawner, const Templates& templates);

}  // namespace content
