/*
 * Takes the character's tile at hand-out and turns the object to face it; later frames reuse that
 * same tile.
 */
#include "spawn/RotateToCenter.h"

#include <cmath>

#include "host/engine/Engine.h"
#include "world/TileManager.h"

namespace spawn {

void RotateToCenter::Created() {
    tileManager = engine().Find<world::TileManager>();
}

void RotateToCenter::OnObjectSpawn() {
    // Clears the angle of an earlier use, which would otherwise remain when there is no tile.
    object().SetEulerAngles({0.f, 0.f, 0.f});
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    currentTile = tileManager ? tileManager->currentTile : engine::Handle<engine::SceneObject>();
    Turn();
}

void RotateToCenter::Turn() {
    const engine::SceneObject* centre = currentTile.Get();
    if (!centre) return;
    const engine::Vec3 c = centre->position();
    const engine::Vec3 p = object().position();
    // An object at (0, 2) facing (0, 0) gets -90 degrees.
    const float a = std::atan2(c.y - p.y, c.x - p.x) * engine::kRadToDeg;
    object().SetEulerAngles({0.f, 0.f, a});
}

void RotateToCenter::Frame() {
    if (isRealTime) Turn();
}

}  // namespace spawn
