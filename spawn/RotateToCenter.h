#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace world {
class TileManager;
}

namespace spawn {

// Turns its object so that its x axis points at the centre of the tile the character stands on,
// once when handed out or, with `isRealTime`, every frame.
class RotateToCenter : public engine::ComponentOf<RotateToCenter>, public core::IPooledObject {
  public:
    bool isRealTime = false;
    engine::Handle<engine::SceneObject> currentTile;
    engine::Handle<world::TileManager> tileManager;

    void OnObjectSpawn() override;
    void Turn();

  protected:
    void Created() override;
    void Frame() override;
};

}  // namespace spawn
