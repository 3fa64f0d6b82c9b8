#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Math.h"

namespace engine {
class SceneObject;
}

namespace player {

// The straight-line mover: every physics step it moves its object towards `desiredPosition`
// at `speed` and lands exactly on it. Steer it by writing the target (and the speed).
class BaseMovement : public engine::ComponentOf<BaseMovement>, public core::IPooledObject {
  public:
    // Given back to `speed` each time the pool hands the object out.
    float initialSpeed = 0.f;
    // World units per second of scaled time.
    float speed = 0.f;
    engine::Vec2 desiredPosition;

    void OnObjectSpawn() override { speed = initialSpeed; }
    void MoveToPosition(engine::Vec2 pos) { desiredPosition = pos; }
    // Stops where the object stands.
    void StopMovement();
    // Heads for a point short of the obstacle, back along the direction of travel.
    void BounceOnHit(const engine::SceneObject& blockingObject, engine::Vec2 movementDirection,
                     float bouncingDistance);
    bool isGotDestination() const;
    // One step now, outside the physics steps: a move that starts shows in its own frame.
    void StepNow() { Move(); }

  protected:
    void PhysicsStep() override { Move(); }

  private:
    void Move();
};

}  // namespace player
