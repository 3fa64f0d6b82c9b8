#include "spawn/SpriteChanger.h"

#include "host/engine/Engine.h"
#include "spawn/Placement.h"
#include "world/TileManager.h"

namespace spawn {

void SpriteChanger::Created() {
    tileManager = engine().Find<world::TileManager>();
}

void SpriteChanger::OnObjectSpawn() {
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    const engine::SceneObject* tile = ReferenceTile(tileManager.Get(), isInstant);
    const Side side = tile ? SideOf(*tile, object()) : Side::None;
    switch (side) {
        case Side::Left:
            sprite = left;
            break;
        case Side::Right:
            sprite = right;
            break;
        case Side::Down:
            sprite = down;
            break;
        case Side::Up:
        case Side::None:
            sprite = up;
            break;
    }
}

}  // namespace spawn
