#pragma once

#include "host/engine/Component.h"
#include "host/engine/Math.h"

namespace engine {

// An orthographic camera: `size` is half the visible height in world units; the aspect comes
// from the screen.
class Camera : public ComponentOf<Camera> {
  public:
    float size = 5.f;
    // Drawn first: the lowest depth. The main camera is the first active one.
    int depth = 0;

    float aspect() const;
    float halfWidth() const { return size * aspect(); }
    // (0, 0) bottom left of the view, (1, 1) top right.
    Vec3 WorldToViewport(Vec3 world) const;
    Vec3 ViewportToWorld(Vec3 viewport) const;
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screenPx) const;
};

}  // namespace engine
