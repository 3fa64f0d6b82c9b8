/*
 * Picks the anchor by child order, so reordering the camera's children changes it; without a main
 * camera the result is null.
 */
#include "pickups/CounterAnchor.h"

#include "host/engine/Engine.h"

namespace pickups {

engine::SceneObject* FindCounterAnchor(engine::Engine& engine) {
    engine::Camera* camera = engine.mainCamera();
    if (!camera || camera->object().childCount() == 0) return nullptr;
    return &camera->object().child(0);
}

}  // namespace pickups
