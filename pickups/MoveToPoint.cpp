/*
 * Sends a touched pick-up to the star counter and gives the object up on arrival. Contact fixes
 * the target and raises isCollected, the mover does the travelling, and the frame step watches for
 * the end; a hand-out lowers the flag again.
 */
#include "pickups/MoveToPoint.h"

#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "pickups/CounterAnchor.h"
#include "player/BaseMovement.h"

namespace pickups {

void MoveToPoint::FirstFrame() {
    coinPoint = FindCounterAnchor(engine());
    poolManager = engine().Find<core::PoolManager>();
}

void MoveToPoint::OnObjectSpawn() {
    isCollected = false;
    // The mover keeps the target of the last flight; a pick-up handed out again stays put.
    if (player::BaseMovement* mover = baseMovement.Get())
        mover->MoveToPosition(object().position().xy());
}

void MoveToPoint::ContactBegins(engine::SceneObject& other) {
    if (other.name != "Player") return;
    // The anchor may not have existed at the first frame, or may have gone since.
    if (!coinPoint.alive()) coinPoint = FindCounterAnchor(engine());
    const engine::SceneObject* anchor = coinPoint.Get();
    if (!anchor) {
        engine::LogError("MoveToPoint: \"" + object().name + "\" finds no star counter to fly to");
        return;
    }
    isCollected = true;
    desiredPosition = anchor->position().xy();
    if (player::BaseMovement* mover = baseMovement.Get()) mover->MoveToPosition(desiredPosition);
}

void MoveToPoint::Frame() {
    // Exact comparison works because the mover lands on its target, not merely near it.
    if (!isCollected || object().position().xy() != desiredPosition) return;
    isCollected = false;
    if (core::PoolManager* pool = poolManager.Get())
        pool->DestroySpawned(object());
    else
        object().SetActive(false);
}

void MoveToPoint::Handles(engine::HandleVisitor& map) {
    map(baseMovement);
}

}  // namespace pickups
