/*
 * Dresses the claw in a random skin and starts its appear animation on each hand-out, using the
 * skeleton found at creation.
 */
#include "spawn/Claw.h"

#include "host/anim/Skeleton.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace spawn {

void Claw::Created() {
    if (!skeleton.alive()) skeleton = object().GetComponent<anim::Skeleton>();
}

void Claw::OnObjectSpawn() {
    anim::Skeleton* s = skeleton.Get();
    if (!s) {
        engine::LogError("Claw: \"" + object().name + "\" has no skeleton");
        return;
    }
    // A skin is drawn only from a count above zero; with none, the animation still plays in the
    // current look.
    const int count = static_cast<int>(s->skinCount());
    if (count > 0)
        s->SetSkin(static_cast<std::size_t>(engine().random().Range(0, count)));
    else
        engine::LogError("Claw: \"" + object().name + "\" has no skins; it keeps its look");
    s->SetAnimation(0, "appear", false);
}

void Claw::Handles(engine::HandleVisitor& map) {
    map(skeleton);
}

}  // namespace spawn
