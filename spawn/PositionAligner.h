#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace world {
class TileManager;
}

namespace spawn {

// Shifts its object along its side of the tile when handed out: a positive distance pushes it
// further out from the centre, a negative one pulls it in.
class PositionAligner : public engine::ComponentOf<PositionAligner>, public core::IPooledObject {
  public:
    engine::Handle<world::TileManager> tileManager;
    // Measure from the tile being moved to (the object was dropped in the character's way).
    bool isInstant = false;
    float distance = 0.f;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
};

}  // namespace spawn
