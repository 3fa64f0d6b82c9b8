/*
 * Works out a resting point when the object is handed out, then moves it there frame by frame.
 */
#include "spawn/Appearing.h"

#include "host/engine/Engine.h"
#include "player/BaseMovement.h"
#include "spawn/Placement.h"
#include "world/TileManager.h"

namespace spawn {

void Appearing::Created() {
    tileManager = engine().Find<world::TileManager>();
}

void Appearing::OnObjectSpawn() {
    isAppeared = false;
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    const engine::SceneObject* tile = ReferenceTile(tileManager.Get(), false);
    const engine::Vec3 pos = object().position();
    // With the tile at (0, 0), the object at (5, 0) and a distance of 2, the target is (3, 0).
    // Without a tile the direction is zero, so the object is already at its target.
    const engine::Vec3 d = tile ? Direction3(tile->position(), pos) : engine::Vec3{};
    desiredPosition = (pos - d * distance).xy();
}

void Appearing::Frame() {
    const engine::Vec2 pos = object().position().xy();
    if (pos == desiredPosition) {
        isAppeared = true;
        return;
    }
    // Once it has arrived, an object moved by something else is not pulled back.
    if (isAppeared) return;
    // The fixed step, as the slide was tuned, even though it runs every frame.
    const float step = speedToAppear * engine().time().physicsDelta();
    const engine::Vec2 next = engine::MoveTowards(pos, desiredPosition, step);
    object().SetPosition({next.x, next.y, 0.f});
}

void Appearing::Handles(engine::HandleVisitor& map) {
    map(baseMovement);
}

}  // namespace spawn
