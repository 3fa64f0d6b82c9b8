#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Sequence.h"

namespace core {
class PoolManager;
}

namespace spawn {

// Removes a one-off effect once it has played: `seconds` of scaled time after it is enabled,
// its object goes back to the pool it came from, or is destroyed when it is a plain copy.
class EffectLifetime : public engine::ComponentOf<EffectLifetime> {
  public:
    float seconds = 1.f;
    engine::Handle<core::PoolManager> poolManager;

  protected:
    void Created() override;
    void Enabled() override;

  private:
    engine::Sequence RemoveLater();
};

}  // namespace spawn
