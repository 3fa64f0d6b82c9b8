#pragma once

#include <cstdint>
#include <vector>

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"
#include "spawn/Placement.h"

namespace core {
class PoolManager;
}
namespace world {
class TileManager;
}

namespace spawn {

// A group spawner: lays a row of objects from its own spot towards a tile's centre, evenly
// spaced and jittered sideways, and takes the row back with it.
class IntervalSpawner : public engine::ComponentOf<IntervalSpawner>, public core::IPooledObject {
  public:
    // Unit vector from the spawner towards the reference tile's centre.
    engine::Vec2 direction;
    engine::Handle<engine::SceneObject> currentTile;
    std::int32_t objectsCount = 0;
    // Not read.
    std::int32_t objectsLeft = 0;
    // Not read: the whole row is laid at once.
    float delayBetweenSpawns = 0.f;
    engine::Handle<core::PoolManager> poolManager;
    // The first entry is placed every time.
    std::vector<engine::Handle<engine::SceneObject>> objectsToSpawn;
    float distanceBetweenObjects = 0.f;
    float nextDistance = 0.f;
    // Largest sideways jitter.
    float noise = 0.f;
    PlacedList spawnedObjects;
    bool isInstant = false;
    engine::Handle<world::TileManager> tileManager;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
    void Disabled() override;
};

}  // namespace spawn
