#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"

namespace player {

// Keeps the camera on the character, closing a fixed fraction of the distance every physics
// step so it trails a hop slightly and settles on the new tile.
class FollowingCamera : public engine::ComponentOf<FollowingCamera> {
  public:
    // Fraction of the distance closed per step, used clamped to [0, 1].
    float speed = 0.f;
    // The character's object (the player controller's, else the object named "Player"), found
    // before the first frame.
    engine::Handle<engine::SceneObject> player;
    engine::Vec3 offset;

  protected:
    void FirstFrame() override;
    void PhysicsStep() override;
};

}  // namespace player
