#pragma once

#include <string>
#include <vector>

#include "host/engine/Component.h"

namespace spawn {

// Gives its object one of several looks, drawn afresh each time it is enabled.
class SetRandomSprite : public engine::ComponentOf<SetRandomSprite> {
  public:
    // Sprite names under content/art, each as likely.
    std::vector<std::string> sprites;
    // The sprite the object is drawn with now (its renderer's sprite).
    std::string sprite;

  protected:
    void Enabled() override;
};

}  // namespace spawn
