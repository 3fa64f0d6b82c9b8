#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Engine.h"

namespace spawn {

// Sends the character back to the tile it is leaving: a move towards a blocked side is turned
// back and called off.
class Blocking : public engine::ComponentOf<Blocking>, public core::IPooledObject {
  public:
    void OnObjectSpawn() override {}

  protected:
    void ContactBegins(engine::SceneObject& other) override;
};

}  // namespace spawn
