#include "spawn/CircularEnemy.h"

#include <cmath>
#include <numbers>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "spawn/Placement.h"
#include "world/TileManager.h"

namespace spawn {

namespace {
// How fast the hazard catches up with its point on the circle.
constexpr float kCatchUpSpeed = 100.f;
constexpr float kPi = std::numbers::pi_v<float>;
}  // namespace

void CircularEnemy::Created() {
    tileManager_ = engine().Find<world::TileManager>();
}

void CircularEnemy::OnObjectSpawn() {
    if (!tileManager_.alive()) tileManager_ = engine().Find<world::TileManager>();
    currentTile = ReferenceTile(tileManager_.Get(), false);
    // A pooled hazard would keep what its last spiral left of the radius; start it afresh.
    if (!startRadiusKnown_) {
        startRadius_ = radius;
        startRadiusKnown_ = true;
    }
    radius = startRadius_;
    const engine::SceneObject* tile = currentTile.Get();
    if (!tile) {
        engine::LogError("CircularEnemy: \"" + object().name + "\" has no tile to circle");
        return;
    }
    switch (SideOf(*tile, object())) {
        case Side::Right:
            angle = 0.f;
            break;
        case Side::Up:
            angle = kPi / 2.f;
            break;
        case Side::Left:
            angle = kPi;
            break;
        case Side::Down:
            angle = 3.f * kPi / 2.f;
            break;
        case Side::None:
            break;  // off the axes: the angle it last had
    }
}

void CircularEnemy::PhysicsStep() {
    const engine::SceneObject* tile = currentTile.Get();
    if (!tile) return;
    const float dt = engine().time().physicsDelta();
    const engine::Vec2 offset{std::cos(angle) * radius, std::sin(angle) * radius};
    if (radius >= 1.f && moveToPlayer) radius -= moveToPlayerSpeed * dt;
    angle += speed * dt;
    const engine::Vec2 next = engine::MoveTowards(
        object().position().xy(), tile->position().xy() + offset, kCatchUpSpeed * dt);
    object().SetPosition({next.x, next.y, 0.f});
}

}  // namespace spawn
