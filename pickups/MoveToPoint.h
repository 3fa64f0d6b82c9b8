#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"

namespace core {
class PoolManager;
}
namespace player {
class BaseMovement;
}

namespace pickups {

// A pick-up that, once the character touches it, flies to the point where the star counter
// stood at that moment and goes back to the pool when it gets there.
class MoveToPoint : public engine::ComponentOf<MoveToPoint>, public core::IPooledObject {
  public:
    engine::Vec2 desiredPosition;
    // Its own straight-line mover, which carries it.
    engine::Handle<player::BaseMovement> baseMovement;
    engine::Handle<engine::SceneObject> coinPoint;
    engine::Handle<core::PoolManager> poolManager;
    bool isCollected = false;

    void OnObjectSpawn() override;
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Frame() override;
    void ContactBegins(engine::SceneObject& other) override;
};

}  // namespace pickups
