#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/render/SpriteView.h"

namespace player {

// Stretches a sprite (a background) so that it exactly fills the main camera's view.
class ScaleToFitScreen : public engine::ComponentOf<ScaleToFitScreen> {
  public:
    engine::Handle<render::SpriteView> sr;

  protected:
    void FirstFrame() override;
};

}  // namespace player
