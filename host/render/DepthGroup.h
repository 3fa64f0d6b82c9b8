#pragma once

#include "host/engine/Component.h"

namespace render {

// Within a sorting layer of the world the drawer puts what stands lower on the screen in front.
// Pictures of an object with a DepthGroup, and of everything under it, stand where that object
// stands: a figure whose parts reach above its feet is drawn whole at its feet's depth, its
// parts in their own order. An outer group takes in the groups inside it.
class DepthGroup : public engine::ComponentOf<DepthGroup> {
  public:
    DepthGroup() : engine::ComponentOf<DepthGroup>(Kind::DepthGroup) {}
};

}  // namespace render
