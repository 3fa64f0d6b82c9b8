#include "spawn/EffectLifetime.h"

#include "host/engine/Engine.h"

namespace spawn {

void EffectLifetime::Enabled() {
    StartSequence(RemoveLater());
}

engine::Sequence EffectLifetime::RemoveLater() {
    co_await engine::Wait(seconds);
    engine().Destroy(object());
}

}  // namespace spawn
