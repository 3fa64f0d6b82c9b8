#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"

namespace world {
class TileManager;
}

namespace spawn {

// A bush that hides beside the road and leaps at the character: when the character touches this
// object, the child `bush` jumps to where the character was touched.
class Bush : public engine::ComponentOf<Bush>, public core::IPooledObject {
  public:
    engine::Handle<world::TileManager> tileManager;
    // Where the leaping child is heading (and, before a leap, where it hides).
    engine::Vec2 desiredPosition;
    // Units per second of the leap.
    float speed = 0.f;
    // Not read.
    float offsetFromLine = 0.f;
    bool canMove = false;
    // The child that leaps.
    engine::Handle<engine::SceneObject> bush;

    void OnObjectSpawn() override;
    void Handles(engine::HandleVisitor& map) override { map(bush); }

  protected:
    void Created() override;
    void ContactBegins(engine::SceneObject& other) override;
    void PhysicsStep() override;
};

}  // namespace spawn
