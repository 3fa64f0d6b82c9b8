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
namespace world {
class TileManager;
}

namespace spawn {

// A group spawner: on the line from a tile's centre out through its spot, places a pair at two
// set distances (three times in ten) or a single object somewhere between them, and takes them
// back with it.
class SpawnFewOnLine : public engine::ComponentOf<SpawnFewOnLine>, public core::IPooledObject {
  public:
    // The first entry of each list is placed; the back one always.
    std::vector<engine::Handle<engine::SceneObject>> frontObj;
    std::vector<engine::Handle<engine::SceneObject>> backObj;
    float frontDistanceFromCenter = 0.f;
    float backDistanceFromCenter = 0.f;
    // Not read.
    float delay = 0.f;
    bool isInstant = false;
    engine::Handle<core::PoolManager> poolManager;
    engine::Handle<world::TileManager> tileManager;
    PlacedList spawnedObjects;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
    void Disabled() override;
};

}  // namespace spawn
