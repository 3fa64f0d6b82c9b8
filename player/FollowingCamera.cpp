/*
 * Moves the camera towards the player's position plus a fixed offset, in steps proportional to the
 * distance left.
 */
#include "player/FollowingCamera.h"

#include <algorithm>

#include "host/engine/Engine.h"
#include "player/Player.h"

namespace player {

void FollowingCamera::FirstFrame() {
    if (const Player* hero = engine().Find<Player>())
        player = &hero->object();
    else if (!player.alive())
        player = engine().FindObject("Player");
    offset = {0.f, 0.f, -10.f};
}

void FollowingCamera::PhysicsStep() {
    const engine::SceneObject* target = player.Get();
    if (target == nullptr) return;
    const engine::Vec3 goal = target->position() + offset;
    const engine::Vec3 at = object().position();
    // At speed 0.1 a gap of 10 shrinks to 9, then 8.1; the clamp prevents overshooting the goal.
    const float t = std::clamp(speed, 0.f, 1.f);
    object().SetPosition(at + (goal - at) * t);
}

}  // namespace player
