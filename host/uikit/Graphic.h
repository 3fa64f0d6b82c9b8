#pragma once

#include "host/engine/Color.h"
#include "host/engine/Component.h"

namespace uikit {

// Something an element shows: an image or a label. The colour multiplies the sprite or text; the
// element's inherited alpha multiplies the colour's alpha when drawn.
class Graphic : public engine::Component {
  public:
    engine::Color color;
    // Takes the touches that land on it (so they are not game gestures), even when nothing on
    // it reacts. Images take them by default, labels do not.
    bool blocksTouches = true;

  protected:
    Graphic() = default;
    explicit Graphic(Kind kind) : engine::Component(kind) {}
    Graphic(const Graphic&) = default;
};

}  // namespace uikit
