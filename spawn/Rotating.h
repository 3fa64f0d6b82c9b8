#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"

namespace spawn {

// Spins its object about its own position, clockwise for a positive speed.
class Rotating : public engine::ComponentOf<Rotating>, public core::IPooledObject {
  public:
    // Degrees per second.
    float speed = 0.f;

    void OnObjectSpawn() override {}

  protected:
    void PhysicsStep() override;
};

}  // namespace spawn
