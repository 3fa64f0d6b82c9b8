/*
 * Converts points between world units, viewport fractions and screen pixels for an orthographic
 * view centred on the camera's object; the pixel conversions build on the viewport ones, and the
 * engine's screen size gives the aspect.
 */
#include "host/engine/Camera.h"

#include "host/engine/Engine.h"
#include "host/engine/SceneObject.h"

namespace engine {

float Camera::aspect() const {
    const Engine& e = engine();
    return e.screenHeight() > 0 ? static_cast<float>(e.screenWidth()) / e.screenHeight() : 1.f;
}

// With size 5 and aspect 2 the view is 20 wide, so a point 5 to the right of the camera gives 5 /
// 20 + 0.5 = 0.75.
Vec3 Camera::WorldToViewport(Vec3 w) const {
    Vec3 c = object().position();
    return {(w.x - c.x) / (2.f * halfWidth()) + 0.5f, (w.y - c.y) / (2.f * size) + 0.5f, w.z - c.z};
}

Vec3 Camera::ViewportToWorld(Vec3 v) const {
    Vec3 c = object().position();
    return {c.x + (v.x - 0.5f) * 2.f * halfWidth(), c.y + (v.y - 0.5f) * 2.f * size, v.z + c.z};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    Vec3 v = WorldToViewport(world);
    return {v.x * static_cast<float>(engine().screenWidth()),
            v.y * static_cast<float>(engine().screenHeight())};
}

Vec3 Camera::ScreenToWorld(Vec2 px) const {
    float w = static_cast<float>(engine().screenWidth()),
          h = static_cast<float>(engine().screenHeight());
    Vec3 world = ViewportToWorld({w > 0 ? px.x / w : 0.f, h > 0 ? px.y / h : 0.f, 0.f});
    world.z = 0.f;
    return world;
}

}  // namespace engine
