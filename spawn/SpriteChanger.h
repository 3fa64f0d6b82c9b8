#pragma once

#include <string>

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace world {
class TileManager;
}

namespace spawn {

// Shows the picture drawn for the side of the tile its object was placed on.
class SpriteChanger : public engine::ComponentOf<SpriteChanger>, public core::IPooledObject {
  public:
    // Sprite names under content/art.
    std::string left;
    std::string right;
    std::string up;
    std::string down;
    bool isInstant = false;
    engine::Handle<world::TileManager> tileManager;
    // The sprite the object is drawn with now (its renderer's sprite).
    std::string sprite;

    void OnObjectSpawn() override;

  protected:
    void Created() override;
};

}  // namespace spawn
