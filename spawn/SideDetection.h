#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace world {
class TileManager;
}

namespace spawn {

// Mirrors its object to suit the side of the tile it was placed on.
class SideDetection : public engine::ComponentOf<SideDetection>, public core::IPooledObject {
  public:
    // Per side: flip horizontally (the X flag, which wins) or vertically (the Y flag).
    struct DirectionsToSwap {
        bool upY = false;
        bool upX = false;
        bool downY = false;
        bool downX = false;
        bool leftY = false;
        bool leftX = false;
        bool rightY = false;
        bool rightX = false;
    };

    // The tile measured from at the last hand-out.
    engine::Handle<engine::SceneObject> currentTile;
    DirectionsToSwap directions;
    bool isInstant = false;
    engine::Handle<world::TileManager> tileManager;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
};

}  // namespace spawn
