/*
 * Decides what goes on a tile's spawn points and takes it back later. GetInitSpawnPoints gives the
 * first fill its points; after that SpawnInstant prepares the next tile, may put one hazard there
 * and leaves the unused points in spawnPoints, which Spawn reads to fill the tile once it is
 * current. Point 0 of that list is the exit, so the shuffled order matters to both steps. What
 * Place puts down is held in spawnedObjects, or in spawnedInstant and then oldSpawnedInstant,
 * until a later fill returns it. Until the tutorial is completed, SpawnTutorial replaces the
 * random fill and SpawnInstant does nothing.
 */
#include "spawn/SpawnManager.h"

#include "core/PoolManager.h"
#include "core/Utils.h"
#include "host/engine/Log.h"
#include "pickups/AbilityManager.h"
#include "player/Player.h"
#include "progress/GoalManager.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "world/Tile.h"
#include "world/TileManager.h"

namespace spawn {
namespace {
// Stands in for an absent set, so the list pointers can be followed without a null test:
// PickItemToSpawn logs an empty list and returns null, and Place ignores a null template.
const TemplateList kNoTemplates;
// More than a tile's side and corner points together, and the instant hazards of a few moves.
constexpr size_t kListCapacity = 16;
}  // namespace

void SpawnManager::Created() {
    poolManager = engine().Find<core::PoolManager>();
    player = engine().Find<player::Player>();
    abilityManager = engine().Find<pickups::AbilityManager>();
    gameFlowManager = engine().Find<run::GameFlowManager>();
    mainManager = engine().Find<progress::MainManager>();
    goalManager = engine().Find<progress::GoalManager>();
    // Working sizes up front: a fill or an instant step then never grows a list during a run.
    spawnedObjects.reserve(kListCapacity);
    spawnedInstant.reserve(kListCapacity);
    oldSpawnedInstant.reserve(kListCapacity);
    remainingPoints_.reserve(kListCapacity);
}

world::Tile* SpawnManager::TileOf(const engine::Handle<engine::SceneObject>& tile) const {
    engine::SceneObject* o = tile.Get();
    return o ? o->GetComponent<world::Tile>() : nullptr;
}

const ObstaclesSet* SpawnManager::ObstaclesSetFor(const world::Tile& tile, int score) {
    const ObstaclesSet* chosen = score < 6    ? tile.easyObstaclesSet.get()
                                 : score < 16 ? tile.mediumObstaclesSet.get()
                                              : tile.hardObstaclesSet.get();
    if (chosen) return chosen;
    // A tile without the set asked for falls back to one it has.
    if (tile.easyObstaclesSet) return tile.easyObstaclesSet.get();
    if (tile.mediumObstaclesSet) return tile.mediumObstaclesSet.get();
    return tile.hardObstaclesSet.get();
}

// The bounds are inclusive: 4 is still easy, 5 to 9 medium, 10 to 25 hard, 26 the first ultra-hard
// score. The bands differ from those of ObstaclesSetFor, so a score of 5 pairs medium chances with
// the easy obstacle set.
const std::shared_ptr<const SpawnChances>& SpawnManager::ChancesFor(int score) const {
    if (score <= 4) return easyChances;
    if (score <= 9) return mediumChances;
    if (score <= 25) return hardChances;
    return ultraHardChances;
}

// Points the three lists into the tile's own set without taking a share of it, so they hold good
// only while that set lives.
void SpawnManager::UseObstaclesSet(const world::Tile& tile, int score) {
    const ObstaclesSet* set = ObstaclesSetFor(tile, score);
    if (!set) {
        engine::LogError("spawn: the tile \"" + tile.object().name + "\" has no obstacle set");
        movingEnemies = staticEnemies = diagonalEnemies = &kNoTemplates;
        return;
    }
    movingEnemies = &set->movingEnemies;
    staticEnemies = &set->staticEnemies;
    diagonalEnemies = &set->diagonalEnemies;
}

engine::SceneObject* SpawnManager::PickItemToSpawn(const TemplateList& items) {
    if (items.empty()) {
        engine::LogError("spawn: a list of templates to pick from is empty; nothing is placed");
        return nullptr;
    }
    // Range leaves out its upper bound, so k runs from 0 to size - 1. An empty list has no valid
    // index, which is why it is turned away above.
    int k = engine().random().Range(0, static_cast<int>(items.size()));
    return items[static_cast<size_t>(k)].Get();
}

bool SpawnManager::CheckChances(int chances) {
    return engine().random().Range(0, 100) < chances;
}

void SpawnManager::GetSpawnChances() {
    spawnChances = ChancesFor(gameFlowManager ? gameFlowManager->score : 0);
}

// A missing template and a failed spawn both end in null with nothing recorded, so a caller can
// pass in a pick directly and test the result to learn whether the point was used.
engine::SceneObject* SpawnManager::Place(const engine::SceneObject* objectTemplate,
                                         const engine::SceneObject& point, ObjectList& into) {
    if (!objectTemplate || !poolManager) return nullptr;
    engine::SceneObject* placed =
        poolManager->Spawn(*objectTemplate, point.position().xy(), engine::Rotation::Identity());
    if (placed) into.emplace_back(placed);
    return placed;
}

void SpawnManager::SetExitTowards(const engine::SceneObject& point) {
    if (!tileManager || !player) return;
    tileManager->exitDirection =
        engine::Normalized(point.position().xy() - player->object().position().xy());
}

void SpawnManager::DestroySpawned() {
    // Cleared, not replaced: the list keeps its storage for the next fill.
    for (const auto& h : spawnedObjects)
        if (engine::SceneObject* o = h.Get(); o && poolManager) poolManager->DestroySpawned(*o);
    spawnedObjects.clear();
}

// Hazards go back one step late. SpawnInstant moves the previous step's into this list, so the
// fill returns those and leaves the newest, which stand on the tile being filled.
void SpawnManager::DestroyOldInstant() {
    for (const auto& h : oldSpawnedInstant)
        if (engine::SceneObject* o = h.Get(); o && poolManager) poolManager->DestroySpawned(*o);
    oldSpawnedInstant.clear();
}

void SpawnManager::GetInitSpawnPoints() {
    world::Tile* tile = tileManager ? TileOf(tileManager->currentTile) : nullptr;
    if (!tile) {
        engine::LogError("spawn: no current tile to take the first spawn points from");
        return;
    }
    spawnPoints = &tile->spawnPoints;
    // The shuffle reorders the tile's own list in place. It is held back during the tutorial,
    // whose steps name their points by index.
    if (mainManager && mainManager->tutorialCompleted)
        core::Utils::Shuffle(*spawnPoints, engine().random());
    diagonalSpawnPoints = &tile->diagonalSpawnPoints;
    spawnChances = easyChances;
}

void SpawnManager::Spawn() {
    DestroyOldInstant();
    DestroySpawned();
    world::Tile* tile = tileManager ? TileOf(tileManager->currentTile) : nullptr;
    if (!tile) {
        engine::LogError("spawn: no current tile to fill");
        return;
    }
    UseObstaclesSet(*tile, gameFlowManager ? gameFlowManager->score : 0);
    if (mainManager && !mainManager->tutorialCompleted) {
        SpawnTutorial();
        return;
    }
    if (!spawnPoints) spawnPoints = &noPoints_;
    if (!diagonalSpawnPoints) diagonalSpawnPoints = &noPoints_;
    // The goals may have come into the scene after the director.
    if (!goalManager) goalManager = engine().Find<progress::GoalManager>();
    const pickups::AbilityTypes ability =
        abilityManager ? abilityManager->activeAbility : pickups::AbilityTypes::None;

    if (ability == pickups::AbilityTypes::StarsRain) {
        for (const auto& p : *spawnPoints)
            if (p) Place(starsRain.Get(), *p, spawnedObjects);
        return;
    }
    const bool diagonal = tile->type == world::TileTypes::Diagonal;
    if (diagonal)
        for (const auto& p : *diagonalSpawnPoints)
            if (p) Place(PickItemToSpawn(*diagonalEnemies), *p, spawnedObjects);

    // Chosen before the loop because it may have to look at all the points. Its "none" value is
    // larger than any index, so the comparison in the loop then never matches.
    const size_t animalPoint = AnimalPoint(*tile);
    bool abilityPlaced = false;
    for (size_t i = 0; i < spawnPoints->size(); ++i) {
        engine::SceneObject* p = (*spawnPoints)[i].Get();
        // Point 0 is the exit: it sets the direction and gets a star or nothing. Draws 51 to 99
        // give the star, 49 in 100.
        if (i == 0) {
            if (p) SetExitTowards(*p);
            int r = engine().random().Range(0, 100);
            if (r >= 51 && p) Place(star.Get(), *p, spawnedObjects);
            continue;
        }
        if (ability == pickups::AbilityTypes::Turbo) break;
        if (!p) continue;
        // goalManager needs no test here, since AnimalPoint gives a real index only when
        // AnimalWanted found the goals. If the animal cannot be placed, the point goes on to the
        // ordinary choices below.
        if (i == animalPoint && Place(enchantedAnimal.Get(), *p, spawnedObjects)) {
            isAnimalSpawned = true;
            animalGoal_ = goalManager->currentIndex;
            continue;
        }
        if (i == 1 && !diagonal) {
            Place(PickItemToSpawn(*movingEnemies), *p, spawnedObjects);
            continue;
        }
        int a = engine().random().Range(0, 100);
        // At most one ability per fill, and none while another is active. When a is below 10 but
        // no ability is allowed, the star test fails too, so a = 5 then gives a static enemy. A
        // star needs a >= 10 and b < 10: 0.9 * 0.1, or 9 in 100.
        if (a < 10 && ability == pickups::AbilityTypes::None && !abilityPlaced) {
            Place(PickItemToSpawn(abilities), *p, spawnedObjects);
            abilityPlaced = true;
            continue;
        }
        int b = engine().random().Range(0, 100);
        if (a >= 10 && b < 10) {
            Place(star.Get(), *p, spawnedObjects);
            continue;
        }
        Place(PickItemToSpawn(*staticEnemies), *p, spawnedObjects);
    }
    if (player) player->canHandleInput = true;
}

void SpawnManager::SpawnInstant(engine::Vec2 dir) {
    if (mainManager && !mainManager->tutorialCompleted) return;
    GetSpawnChances();
    world::Tile* next = tileManager ? TileOf(tileManager->nextTile) : nullptr;
    if (!next) {
        engine::LogError("spawn: no next tile for the instant step");
        return;
    }
    const int score = gameFlowManager ? gameFlowManager->score : 0;
    const ObstaclesSet* set = ObstaclesSetFor(*next, score);
    instantObstacles = set ? &set->instantEnemies : &kNoTemplates;
    spawnPoints = &next->spawnPoints;
    diagonalSpawnPoints = &next->diagonalSpawnPoints;
    // Appended, not assigned, so hazards from several steps with no fill between them stay on
    // record until they are returned.
    oldSpawnedInstant.insert(oldSpawnedInstant.end(), spawnedInstant.begin(), spawnedInstant.end());
    spawnedInstant.clear();
    core::Utils::Shuffle(*spawnPoints, engine().random());
    if (!spawnChances) engine::LogError("spawn: no spawn-chances record is active");
    const pickups::AbilityTypes ability =
        abilityManager ? abilityManager->activeAbility : pickups::AbilityTypes::None;
    // These abilities get no new hazards, and spawnPoints stays on the tile's full shuffled list
    // for the coming fill.
    if (ability == pickups::AbilityTypes::StarsRain || ability == pickups::AbilityTypes::Turbo)
        return;
    starsInPhase = 0;
    starsBeforePhase = gameFlowManager ? gameFlowManager->starsForGoal : 0;
    const int allowed = engine().random().Range(0, 100) < 50 ? 1 : 0;
    int placed = 0;
    // spawnPoints may still have pointed here from the last step. It was moved to the tile's own
    // list above, so this clear does not empty the list walked below.
    remainingPoints_.clear();
    const engine::Vec2 tilePos = next->object().position().xy();
    for (const auto& h : *spawnPoints) {
        engine::SceneObject* p = h.Get();
        if (!p) continue;
        engine::Vec2 d = engine::Normalized(p->position().xy() - tilePos);
        // A point opposite to dir takes no hazard: for dir (1, 0) the left side has d = (-1, 0),
        // and -d equals dir. Such points are kept for the fill, as are those left once the limit
        // of 0 or 1 is reached.
        if (-d == dir || placed >= allowed) {
            remainingPoints_.push_back(h);
            continue;
        }
        if (Place(PickItemToSpawn(*instantObstacles), *p, spawnedInstant))
            ++placed;
        else
            remainingPoints_.push_back(h);
    }
    // The coming fill sees only the free points, so it puts nothing on top of the hazard. The list
    // is a member because this pointer outlives the call.
    spawnPoints = &remainingPoints_;
}

// Fills the current tile by script, not by score: fixed point numbers for each step, and moving
// enemies from the easy set. A step outside 0 to 2 places nothing but still opens input.
void SpawnManager::SpawnTutorial() {
    world::Tile* tile = tileManager ? TileOf(tileManager->currentTile) : nullptr;
    if (!tile) return;
    spawnPoints = &tile->spawnPoints;
    const PointList& points = tile->spawnPoints;
    const TemplateList& moving =
        tile->easyObstaclesSet ? tile->easyObstaclesSet->movingEnemies : kNoTemplates;
    auto point = [&](size_t k) -> engine::SceneObject* {
        return k < points.size() ? points[k].Get() : nullptr;
    };
    auto put = [&](const engine::SceneObject* objectTemplate, size_t k) {
        if (engine::SceneObject* p = point(k))
            Place(objectTemplate, *p, spawnedObjects);
        else
            engine::LogError("spawn: the tutorial needs spawn point " + std::to_string(k) +
                             " on \"" + tile->object().name + "\"");
    };
    // Tests the point before picking, so a tile with fewer points goes without the hazard, with no
    // log line and no random draw.
    auto hazard = [&](size_t k) {
        if (point(k)) put(PickItemToSpawn(moving), k);
    };
    const int step = gameFlowManager ? gameFlowManager->tutorialStep : 0;
    if (step >= 0 && step <= 2 && point(0)) SetExitTowards(*point(0));
    switch (step) {
        case 0:
            put(star.Get(), 0);
            for (size_t k = 1; k < points.size(); ++k) hazard(k);
            break;
        case 1:
            put(star.Get(), 3);
            for (size_t k : {0u, 1u, 2u}) hazard(k);
            break;
        case 2:
            put(star.Get(), 2);
            put(PickItemToSpawn(abilities), 1);
            for (size_t k : {0u, 3u}) hazard(k);
            break;
        default:
            break;
    }
    if (player) player->canHandleInput = true;
}

void SpawnManager::SpawnDiagonal() {
    if (!diagonalSpawnPoints || diagonalSpawnPoints->size() < 4) {
        engine::LogError("spawn: four diagonal spawn points are needed");
        return;
    }
    const TemplateList& list = diagonalEnemies ? *diagonalEnemies : kNoTemplates;
    for (size_t k = 0; k < 4; ++k)
        if (engine::SceneObject* p = (*diagonalSpawnPoints)[k].Get())
            Place(PickItemToSpawn(list), *p, spawnedObjects);
}

// animalGoal_ starts at -1, so goal 0 can qualify. Spawn sets it to currentIndex on placing, so a
// reached goal gives one animal and the next goal can give another.
bool SpawnManager::AnimalWanted() const {
    const progress::GoalManager* goals = goalManager.Get();
    return goals != nullptr && enchantedAnimal && goals->isGoalReached() &&
           animalGoal_ != goals->currentIndex;
}

size_t SpawnManager::AnimalPoint(const world::Tile& tile) const {
    constexpr size_t kNone = static_cast<size_t>(-1);
    if (!AnimalWanted() || !spawnPoints) return kNone;
    // A goal reached: its caged animal takes a side that is not the exit, beside the character
    // rather than above or below it, where the character's figure would hide it.
    const engine::Vec2 centre = tile.object().position().xy();
    size_t first = kNone;
    for (size_t i = 1; i < spawnPoints->size(); ++i) {
        const engine::SceneObject* p = (*spawnPoints)[i].Get();
        if (!p) continue;
        if (first == kNone) first = i;
        const engine::Vec2 side = engine::Normalized(p->position().xy() - centre);
        // For a unit vector this means |y| below 0.1, about 6 degrees from horizontal: (1, 0)
        // passes, while (0.71, 0.71) gives 0.5 and does not. If no side qualifies, the first live
        // point after the exit is used.
        if (side.y * side.y < 0.01f) return i;
    }
    return first;
}

engine::SceneObject* SpawnManager::SpawnAt(const engine::SceneObject& objectTemplate,
                                           engine::Vec2 position) {
    if (!poolManager) return nullptr;
    engine::SceneObject* placed =
        poolManager->Spawn(objectTemplate, position, engine::Rotation::Identity());
    if (placed) spawnedObjects.emplace_back(placed);
    return placed;
}

// Not recorded in spawnedObjects, so the next fill does not return this object to the pool.
void SpawnManager::SpawnToTest(const engine::SceneObject& objectTemplate, engine::Vec2 point) {
    if (poolManager) poolManager->Spawn(objectTemplate, point, engine::Rotation::Identity());
}

}  // namespace spawn
