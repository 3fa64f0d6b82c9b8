/*
 * Turns the object by speed times the physics step; the minus makes positive speeds clockwise.
 */
#include "spawn/Rotating.h"

#include "host/engine/Engine.h"

namespace spawn {

void Rotating::PhysicsStep() {
    object().RotateAround(object().position(), {0.f, 0.f, 1.f},
                          -speed * engine().time().physicsDelta());
}

}  // namespace spawn
