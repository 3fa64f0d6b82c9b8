#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"

namespace player {
class BaseMovement;
}
namespace world {
class TileManager;
}

namespace spawn {

// Slides its object `distance` units in towards the centre of the tile the character stands on,
// once, after it is handed out.
class Appearing : public engine::ComponentOf<Appearing>, public core::IPooledObject {
  public:
    // Not read: the slide is this component's own.
    engine::Handle<player::BaseMovement> baseMovement;
    // Units per second.
    float speedToAppear = 0.f;
    // Not read.
    float collectDuration = 0.f;
    engine::Vec2 desiredPosition;
    float distance = 0.f;
    bool isAppeared = false;
    engine::Handle<world::TileManager> tileManager;

    void OnObjectSpawn() override;
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void Frame() override;
};

}  // namespace spawn
