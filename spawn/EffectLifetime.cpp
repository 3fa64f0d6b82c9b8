/*
 * Each enabling starts a timed sequence that ends by removing the object.
 */
#include "spawn/EffectLifetime.h"

#include "core/PoolManager.h"
#include "host/engine/Engine.h"

namespace spawn {

void EffectLifetime::Created() {
    poolManager = engine().Find<core::PoolManager>();
}

void EffectLifetime::Enabled() {
    StartSequence(RemoveLater());
}

engine::Sequence EffectLifetime::RemoveLater() {
    co_await engine::Wait(seconds);
    core::PoolManager* pool = poolManager.Get();
    // Only an object parented directly under the pool's own object is handed back; without a pool
    // it is destroyed.
    if (pool && object().parent() == &pool->object())
        pool->DestroySpawned(object());
    else
        engine().Destroy(object());
}

}  // namespace spawn
