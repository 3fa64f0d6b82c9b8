#pragma once

#include "host/engine/Component.h"
#include "host/engine/Sequence.h"

namespace spawn {

// Removes a one-off effect (a plain copy, not pooled) once it has played: `seconds` of scaled
// time after it is enabled, its object is destroyed.
class EffectLifetime : public engine::ComponentOf<EffectLifetime> {
  public:
    float seconds = 1.f;

  protected:
    void Enabled() override;

  private:
    engine::Sequence RemoveLater();
};

}  // namespace spawn
