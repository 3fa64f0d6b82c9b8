#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace anim {
class Skeleton;
}
namespace core {
class PoolManager;
}

namespace spawn {

// The look of a trap: open and idle when handed out, snapping shut when the character steps in.
class TrapObject : public engine::ComponentOf<TrapObject>, public core::IPooledObject {
  public:
    // The skeleton of its object unless the template names another.
    engine::Handle<anim::Skeleton> skeleton;
    // Not placed: a trap carries no bait.
    engine::Handle<engine::SceneObject> collectable;
    engine::Handle<core::PoolManager> poolManager;
    engine::Handle<engine::SceneObject> spawnedCollectable;

    void OnObjectSpawn() override;
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void ContactBegins(engine::SceneObject& other) override;

  private:
    void Play(const char* animation);
};

}  // namespace spawn
