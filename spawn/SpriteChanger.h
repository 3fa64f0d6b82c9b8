#pragma once

#include <string>

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace render {
class SpriteView;
}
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
    // The object's own sprite renderer.
    engine::Handle<render::SpriteView> spriteRenderer;

    void OnObjectSpawn() override;
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
};

}  // namespace spawn
