#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace player {
class BaseMovement;
}
namespace world {
class TileManager;
}

namespace spawn {

// Walks its object in along its side of the tile the character stands on and stops short of
// the centre; stops at once where it touches the character.
class MoveToPlayer : public engine::ComponentOf<MoveToPlayer>, public core::IPooledObject {
  public:
    float distanceFromCenterToStop = 0.f;
    engine::Handle<player::BaseMovement> baseMovement;
    engine::Handle<world::TileManager> tileManager;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
    void ContactBegins(engine::SceneObject& other) override;
};

}  // namespace spawn
