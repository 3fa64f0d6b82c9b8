#pragma once

#include <string_view>

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace core {
class PoolManager;
}

namespace spawn {

// The look of a trap: open and idle when handed out, snapping shut when the character steps in.
class TrapObject : public engine::ComponentOf<TrapObject>, public core::IPooledObject {
  public:
    // What the trap's skeleton plays on track 0.
    std::string_view animation;
    bool animationLoops = false;
    // Not placed: a trap carries no bait.
    engine::Handle<engine::SceneObject> collectable;
    engine::Handle<core::PoolManager> poolManager;
    engine::Handle<engine::SceneObject> spawnedCollectable;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
    void ContactBegins(engine::SceneObject& other) override;
};

}  // namespace spawn
