#include "spawn/TrapObject.h"

#include "core/PoolManager.h"
#include "host/engine/Engine.h"

namespace spawn {

void TrapObject::Created() {
    poolManager = engine().Find<core::PoolManager>();
}

void TrapObject::OnObjectSpawn() {
    animation = "idle";
    animationLoops = false;
}

void TrapObject::ContactBegins(engine::SceneObject& other) {
    if (other.name != "Player") return;
    animation = "appear";
    animationLoops = false;
}

}  // namespace spawn
