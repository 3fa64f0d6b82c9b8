/*
 * Drives what a trap shows through the skeleton's animations: idle when it is handed out, appear
 * when an object named Player touches it. Both go through Play, which logs an error when there is
 * no skeleton.
 */
#include "spawn/TrapObject.h"

#include "core/PoolManager.h"
#include "host/anim/Skeleton.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace spawn {

void TrapObject::Created() {
    if (!skeleton.alive()) skeleton = object().GetComponent<anim::Skeleton>();
    poolManager = engine().Find<core::PoolManager>();
}

void TrapObject::Play(const char* animation) {
    if (anim::Skeleton* s = skeleton.Get())
        s->SetAnimation(0, animation, false);
    else
        engine::LogError("TrapObject: \"" + object().name + "\" has no skeleton");
}

void TrapObject::OnObjectSpawn() {
    Play("idle");
}

void TrapObject::ContactBegins(engine::SceneObject& other) {
    // Contact with an object of another name leaves the animation alone.
    if (other.name == "Player") Play("appear");
}

void TrapObject::Handles(engine::HandleVisitor& map) {
    map(skeleton);
}

}  // namespace spawn
