#include "player/BaseMovement.h"

#include "host/engine/Engine.h"

namespace player {

void BaseMovement::StopMovement() {
    desiredPosition = object().position().xy();
}

void BaseMovement::BounceOnHit(const engine::SceneObject& blockingObject,
                               engine::Vec2 movementDirection, float bouncingDistance) {
    desiredPosition = blockingObject.position().xy() - movementDirection * bouncingDistance;
}

bool BaseMovement::isGotDestination() const {
    return object().position().xy() == desiredPosition;
}

void BaseMovement::Move() {
    // The step is fixed; with the time scale at 0 the engine runs no steps at all.
    const float step = speed * engine().time().physicsDelta();
    const engine::Vec2 next = engine::MoveTowards(object().position().xy(), desiredPosition, step);
    object().SetPosition({next.x, next.y, 0.f});
}

}  // namespace player
