#include "spawn/Worm.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "spawn/Placement.h"
#include "world/TileManager.h"

namespace spawn {

namespace {
constexpr float kReach = 2.f;
}

void Worm::Created() {
    tileManager = engine().Find<world::TileManager>();
}

void Worm::OnObjectSpawn() {
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    const engine::SceneObject* next = ReferenceTile(tileManager.Get(), true);
    if (!next) {
        // Only the instant step places worms; elsewhere there is no tile to reach for.
        engine::LogError("Worm: \"" + object().name + "\" placed while no move is in progress");
        return;
    }
    const engine::Vec3 pos = object().position();
    object().SetPosition(pos + Direction3(pos, next->position()) * kReach);
}

}  // namespace spawn
