#pragma once

#include "host/engine/Component.h"

namespace run {

// The run lifecycle. For now it only carries the pool's readiness flag; the run issue fills in
// the run itself (start, phases, death, resurrection, end).
class GameFlowManager : public engine::ComponentOf<GameFlowManager> {
  public:
    // Raised by the object pool once its stock is made.
    bool isPoolLoaded = false;
};

}  // namespace run
