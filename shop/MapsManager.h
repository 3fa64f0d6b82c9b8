#pragma once

#include "host/engine/Component.h"

namespace shop {

// The map choice. Placeholder until the maps work lands: set-up calls Initialize, which does
// nothing yet.
class MapsManager : public engine::ComponentOf<MapsManager> {
  public:
    void Initialize() {}
};

}  // namespace shop
