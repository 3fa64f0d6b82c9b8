#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace world {
class TileManager;
}

namespace spawn {

// Circles the centre of the tile it was placed on, starting from its own side; with
// `moveToPlayer` the circle closes in until its radius is below 1.
class CircularEnemy : public engine::ComponentOf<CircularEnemy>, public core::IPooledObject {
  public:
    // Radians per second, counter-clockwise when positive.
    float speed = 0.f;
    float angle = 0.f;
    float radius = 0.f;
    bool moveToPlayer = false;
    // Units per second by which the radius shrinks.
    float moveToPlayerSpeed = 0.f;
    // The centre it circles.
    engine::Handle<engine::SceneObject> currentTile;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
    void PhysicsStep() override;

  private:
    engine::Handle<world::TileManager> tileManager_;
    // The radius of the first hand-out (the template's): a spiral starts from it every time.
    float startRadius_ = 0.f;
    bool startRadiusKnown_ = false;
};

}  // namespace spawn
