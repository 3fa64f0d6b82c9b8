#pragma once

#include <memory>
#include <vector>

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "world/TileTypes.h"

namespace spawn {
struct ObstaclesSet;
class RandomObjectSpawner;
}  // namespace spawn

namespace world {

class TileManager;

// One square of the world, made from a tile template and lent by the pool. Carries what the
// spawn director fills it from, and lays its decoration afresh each time it is handed out.
class Tile : public engine::ComponentOf<Tile>,
             public core::IPooledObject,
             public core::ILentObject {
  public:
    using Points = std::vector<engine::Handle<engine::SceneObject>>;

    TileTypes type = TileTypes::First;
    // The hazards for low, middle and high scores.
    std::shared_ptr<const spawn::ObstaclesSet> easyObstaclesSet;
    std::shared_ptr<const spawn::ObstaclesSet> mediumObstaclesSet;
    std::shared_ptr<const spawn::ObstaclesSet> hardObstaclesSet;
    // Child markers on the corners.
    Points diagonalSpawnPoints;
    // Child markers on the four sides; the first is the tile's exit.
    Points spawnPoints;
    engine::Handle<spawn::RandomObjectSpawner> flowers;
    // Found before the tile's first frame; empty until then.
    engine::Handle<TileManager> tileManager;

    void OnObjectSpawn() override;

    // The tile's own lists (not copies): the spawn director reorders them in place.
    Points& GetSpawnPoints() { return spawnPoints; }
    Points& GetDiagonalSpawnPoints() { return diagonalSpawnPoints; }

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Disabled() override;
};

}  // namespace world
