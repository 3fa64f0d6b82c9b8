#pragma once

#include <vector>

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace core {
class PoolManager;
}

namespace spawn {

// Places one decoration, picked at random from `objects`, at its own position each time it is
// handed out (a tile calls it directly), and gives it back when it goes out of play.
class RandomObjectSpawner : public engine::ComponentOf<RandomObjectSpawner>,
                            public core::IPooledObject {
  public:
    // Templates to pick from, each as likely.
    std::vector<engine::Handle<engine::SceneObject>> objects;
    // The instance placed last.
    engine::Handle<engine::SceneObject> spawned;
    engine::Handle<core::PoolManager> poolManager;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
    void Disabled() override;
};

}  // namespace spawn
