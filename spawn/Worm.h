#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace world {
class TileManager;
}

namespace spawn {

// Pokes its object two units in towards the centre of the tile the character is moving to.
class Worm : public engine::ComponentOf<Worm>, public core::IPooledObject {
  public:
    engine::Handle<world::TileManager> tileManager;
    // Not read.
    engine::Handle<engine::SceneObject> collectable;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
};

}  // namespace spawn
