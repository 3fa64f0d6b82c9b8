#include "spawn/MoveToPlayer.h"

#include <string>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "player/BaseMovement.h"
#include "world/TileManager.h"

namespace spawn {

void MoveToPlayer::Created() {
    baseMovement = object().GetComponent<player::BaseMovement>();
    tileManager = engine().Find<world::TileManager>();
}

void MoveToPlayer::OnObjectSpawn() {
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    const engine::SceneObject* tile = tileManager ? tileManager->currentTile.Get() : nullptr;
    player::BaseMovement* mover = baseMovement.Get();
    if (!tile || !mover) {
        engine::LogError("MoveToPlayer: \"" + object().name +
                         (mover ? "\" has no tile to walk to" : "\" has no mover"));
        return;
    }
    const engine::Vec2 centre = tile->position().xy();
    const engine::Vec2 d = engine::Normalized(centre - object().position().xy());
    const engine::Vec2 target = centre - d * distanceFromCenterToStop;
    mover->MoveToPosition(target);
    if (object().name == "Arrow")
        engine::Log("Arrow: flies to (" + std::to_string(target.x) + ", " +
                    std::to_string(target.y) + ")");
}

void MoveToPlayer::ContactBegins(engine::SceneObject& other) {
    if (other.name != "Player") return;
    if (player::BaseMovement* mover = baseMovement.Get()) mover->StopMovement();
}

}  // namespace spawn
