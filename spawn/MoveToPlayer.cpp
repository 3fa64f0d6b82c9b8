/*
 * On hand-out, works out a stopping point between the object and the centre of the character's
 * tile and passes it to the object's mover. Contact with the player cuts that walk short.
 */
#include "spawn/MoveToPlayer.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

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
        // A missing mover is named first, even when the tile is missing too.
        engine::LogError("MoveToPlayer: \"" + object().name +
                         (mover ? "\" has no tile to walk to" : "\" has no mover"));
        return;
    }
    const engine::Vec2 centre = tile->position().xy();
    const engine::Vec2 d = engine::Normalized(centre - object().position().xy());
    // Stepping back from the centre keeps the stop on the object's own side: from (-5, 0) towards
    // (0, 0) with a distance of 1, the target is (-1, 0).
    const engine::Vec2 target = centre - d * distanceFromCenterToStop;
    mover->MoveToPosition(target);
    if (object().name == "Arrow" && engine::LogWanted(engine::LogLevel::Debug)) {
        // Formatted on the stack: hand-outs happen during play, which allocates nothing.
        char line[96];
        const int n = std::snprintf(line, sizeof line, "Arrow: flies to (%f, %f)",
                                    static_cast<double>(target.x), static_cast<double>(target.y));
        // snprintf returns the length it wanted, which can exceed the buffer, so the view is
        // capped at the 95 characters that fit.
        if (n > 0)
            engine::LogDebug(std::string_view(line, std::min<size_t>(size_t(n), sizeof line - 1)));
    }
}

void MoveToPlayer::ContactBegins(engine::SceneObject& other) {
    if (other.name != "Player") return;
    if (player::BaseMovement* mover = baseMovement.Get()) mover->StopMovement();
}

}  // namespace spawn
