#pragma once

#include <vector>

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "spawn/Placement.h"

namespace core {
class PoolManager;
}

namespace spawn {

// A group spawner: places a hazard and a pick-up on the line from its spot towards the centre
// of the tile being moved to, in an order drawn at random, and takes both back with it.
class StaticEnemy : public engine::ComponentOf<StaticEnemy>, public core::IPooledObject {
  public:
    // The first entry of each list is placed.
    std::vector<engine::Handle<engine::SceneObject>> staticEnemy;
    std::vector<engine::Handle<engine::SceneObject>> collectableItem;
    // Not read.
    engine::Handle<engine::SceneObject> currentTile;
    // Looked up at every hand-out.
    engine::Handle<core::PoolManager> poolManager;
    // Not read: the line always runs towards the tile being moved to.
    bool isInstant = false;
    float frontPosDistance = 1.f;
    float backPosDistance = 1.f;
    PlacedList spawnedObjects;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
    void Disabled() override;
};

}  // namespace spawn
