#pragma once

#include <string>
#include <vector>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace render {
class SpriteView;
}

namespace spawn {

// Gives its object one of several looks, drawn afresh each time it is enabled.
class SetRandomSprite : public engine::ComponentOf<SetRandomSprite> {
  public:
    // Sprite names under content/art, each as likely.
    std::vector<std::string> sprites;
    // The object's own sprite renderer, found when enabled.
    engine::Handle<render::SpriteView> spriteRenderer;

  protected:
    // Reads every look's file while the object is made, not when a run hands it out.
    void Created() override;
    void Enabled() override;
};

}  // namespace spawn
