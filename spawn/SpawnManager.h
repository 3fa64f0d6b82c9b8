#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/engine/Engine.h"
#include "spawn/ObstaclesSet.h"
#include "spawn/SpawnChances.h"

namespace core {
class PoolManager;
}
namespace world {
class Tile;
class TileManager;
}  // namespace world
namespace run {
class GameFlowManager;
}
namespace progress {
class GoalManager;
class MainManager;
}  // namespace progress
namespace player {
class Player;
}
namespace pickups {
class AbilityManager;
}

namespace spawn {

using PointList = std::vector<engine::Handle<engine::SceneObject>>;
using ObjectList = std::vector<engine::Handle<engine::SceneObject>>;

// Fills the tile the character has just reached, drops instant hazards in its way while it
// moves, runs the scripted first-run fill, and opens input once the first fill of a run is done.
// Everything it places comes from the pool and is recorded so it can be given back.
class SpawnManager : public engine::ComponentOf<SpawnManager> {
  public:
    engine::Handle<engine::SceneObject> star;
    engine::Handle<engine::SceneObject> staticStar;
    engine::Handle<engine::SceneObject> heart;
    engine::Handle<engine::SceneObject> diamond;
    engine::Handle<engine::SceneObject> energy;
    engine::Handle<engine::SceneObject> starsRain;
    engine::Handle<engine::SceneObject> enchantedAnimal;
    // The lists of the obstacle set in force: views of the set's own lists, never copies.
    const TemplateList* movingEnemies = nullptr;
    const TemplateList* staticEnemies = nullptr;
    const TemplateList* diagonalEnemies = nullptr;
    TemplateList circularEnemies;
    TemplateList blockingObstacles;
    TemplateList abilities;
    const TemplateList* instantObstacles = nullptr;
    std::vector<engine::Vec2> positions;
    engine::Handle<core::PoolManager> poolManager;
    engine::Handle<run::GameFlowManager> gameFlowManager;
    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<progress::GoalManager> goalManager;
    std::shared_ptr<const SpawnChances> spawnChances;
    int32_t roundsCount = 0;
    float spawnDelay = 0.f;
    float spawnPositionFromCenter = 0.f;
    engine::Handle<world::TileManager> tileManager;
    engine::Handle<player::Player> player;
    int32_t starsBeforePhase = 0;
    int32_t starsInPhase = 0;
    engine::Handle<pickups::AbilityManager> abilityManager;
    ObjectList spawnedObjects;
    ObjectList spawnedInstant;
    ObjectList oldSpawnedInstant;
    std::shared_ptr<const SpawnChances> veryEasyChances;
    std::shared_ptr<const SpawnChances> easyChances;
    std::shared_ptr<const SpawnChances> mediumChances;
    std::shared_ptr<const SpawnChances> hardChances;
    std::shared_ptr<const SpawnChances> ultraHardChances;
    // The spawn points in force, in visiting order: a tile's own list, or the points an instant
    // step left for the fill.
    PointList* spawnPoints = nullptr;
    PointList* diagonalSpawnPoints = nullptr;
    // The current goal's animal has been placed in this run.
    bool isAnimalSpawned = false;

    void Spawn();
    void GetInitSpawnPoints();
    void DestroySpawned();
    engine::SceneObject* PickItemToSpawn(const TemplateList& items);
    bool CheckChances(int chances);
    void GetSpawnChances();
    void SpawnInstant(engine::Vec2 dir);
    void DestroyOldInstant();
    void SpawnTutorial();
    void SpawnDiagonal();
    void SpawnToTest(const engine::SceneObject& objectTemplate, engine::Vec2 point);
    // Places one more object on the current tile, given back with the rest at the next fill.
    engine::SceneObject* SpawnAt(const engine::SceneObject& objectTemplate, engine::Vec2 position);

    // The obstacle set of `tile` for `score`: below 6 easy, 6 to 15 medium, 16 and above hard.
    static const ObstaclesSet* ObstaclesSetFor(const world::Tile& tile, int score);
    // The spawn-chances record for `score`.
    const std::shared_ptr<const SpawnChances>& ChancesFor(int score) const;

  protected:
    void Created() override;

  private:
    engine::SceneObject* Place(const engine::SceneObject* objectTemplate,
                               const engine::SceneObject& point, ObjectList& into);
    void SetExitTowards(const engine::SceneObject& point);
    world::Tile* TileOf(const engine::Handle<engine::SceneObject>& tile) const;
    void UseObstaclesSet(const world::Tile& tile, int score);
    // The run has reached a goal whose animal it has not placed yet.
    bool AnimalWanted() const;
    // Which of the spawn points in force takes the animal in this fill; none (the largest
    // index) when no animal is wanted.
    size_t AnimalPoint(const world::Tile& tile) const;

    PointList remainingPoints_;
    PointList noPoints_;
    std::int32_t animalGoal_ = -1;  // the goal whose animal was placed in this run
};

}  // namespace spawn
