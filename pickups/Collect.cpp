/*
 * Looks the player up on the first frame, then projects its world position through the main camera
 * each frame and stores the result as this object's position.
 */
#include "pickups/Collect.h"

#include <string>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "player/Player.h"

namespace pickups {

void Collect::FirstFrame() {
    player = engine().Find<player::Player>();
    const engine::Vec3 p = object().position();
    if (engine::LogWanted(engine::LogLevel::Debug))
        engine::LogDebug("Collect: starts at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                         ", " + std::to_string(p.z) + ")");
}

void Collect::Frame() {
    const player::Player* p = player.Get();
    const engine::Camera* camera = engine().mainCamera();
    // Without a player or a camera the object stays where it was last put.
    if (!p || !camera) return;
    object().SetPosition(camera->WorldToViewport(p->object().position()));
}

}  // namespace pickups
