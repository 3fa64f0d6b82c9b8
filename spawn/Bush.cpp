/*
 * Hides a child object to one side at spawn and sends it at the player on contact. OnObjectSpawn
 * picks the hiding point and clears canMove, ContactBegins stores the player's position and sets
 * the flag, and PhysicsStep moves the child until it arrives.
 */
#include "spawn/Bush.h"

#include "core/Directions.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "world/TileManager.h"

namespace spawn {

namespace {
// The side the bush hides on, given the way to the tile's centre.
engine::Vec2 HidingSide(engine::Vec2 towardsCentre) {
    using core::Directions;
    // The comparison is exact, so a direction even slightly off an axis falls through to up.
    if (towardsCentre == Directions::up) return Directions::left;
    if (towardsCentre == Directions::down) return Directions::right;
    return Directions::up;  // right, left and anything else
}
constexpr float kSideways = 1.5f;
}  // namespace

void Bush::Created() {
    tileManager = engine().Find<world::TileManager>();
}

void Bush::OnObjectSpawn() {
    engine::SceneObject* child = bush.Get();
    if (!child) {
        engine::LogError("Bush: \"" + object().name + "\" has no bush to leap");
        return;
    }
    const engine::Vec3 own = object().position();
    child->SetPosition(own);
    canMove = false;
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    const engine::SceneObject* tile = tileManager ? tileManager->currentTile.Get() : nullptr;
    const engine::Vec2 d =
        tile ? engine::Normalized(tile->position().xy() - own.xy()) : engine::Vec2{};
    // One unit towards the centre, then 1.5 sideways: from (0, -3) with the tile at (0, 0), d is
    // up and the side left, giving (-1.5, -2). Without a tile d is zero and only the sideways
    // part, up, remains.
    const engine::Vec2 hidden = own.xy() + d + HidingSide(d) * kSideways;
    child->SetPosition({hidden.x, hidden.y, 0.f});
    desiredPosition = hidden;
}

void Bush::ContactBegins(engine::SceneObject& other) {
    if (other.name != "Player") return;
    desiredPosition = other.position().xy();
    canMove = true;
}

void Bush::PhysicsStep() {
    engine::SceneObject* child = bush.Get();
    if (!child) return;
    const engine::Vec2 at = child->position().xy();
    // Clearing the flag on arrival ends the leap, so the child rests until the next contact sets
    // it again.
    if (at == desiredPosition || !canMove) {
        canMove = false;
        return;
    }
    const engine::Vec2 next =
        engine::MoveTowards(at, desiredPosition, speed * engine().time().physicsDelta());
    child->SetPosition({next.x, next.y, 0.f});
}

}  // namespace spawn
