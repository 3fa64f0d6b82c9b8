/*
 * Moves the object once per hand-out along the line from the tile's centre through its position.
 */
#include "spawn/PositionAligner.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "spawn/Placement.h"
#include "world/TileManager.h"

namespace spawn {

void PositionAligner::Created() {
    tileManager = engine().Find<world::TileManager>();
}

void PositionAligner::OnObjectSpawn() {
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    const engine::SceneObject* tile = ReferenceTile(tileManager.Get(), isInstant);
    if (!tile) {
        engine::LogError("PositionAligner: \"" + object().name + "\" has no tile to align to");
        return;
    }
    const engine::Vec3 pos = object().position();
    // From (2, 0) around (0, 0), a distance of 0.5 gives (2.5, 0). Exactly at the centre the
    // direction is zero and nothing moves.
    object().SetPosition(pos + Direction3(tile->position(), pos) * distance);
}

}  // namespace spawn
