#pragma once

#include "host/engine/Engine.h"

namespace player {
class Player;
}

namespace spawn {

// Holds the character until it is tapped free: each tap (the Space key, or a touch that begins)
// takes `healthPerTap` off its health, while the view zooms in on the character.
class Trap : public engine::ComponentOf<Trap> {
  public:
    float health = 100.f;
    bool active = false;
    float healthPerTap = 25.f;
    engine::Handle<player::Player> player;
    engine::Handle<engine::Camera> camera;
    float initialCameraSize = 0.f;
    // The burst shown when the trap lets go (a child effect, replayed).
    engine::Handle<engine::SceneObject> particles;

    void Handles(engine::HandleVisitor& map) override { map(particles); }

  protected:
    void FirstFrame() override;
    void Frame() override;
    void ContactBegins(engine::SceneObject& other) override;
    void ContactEnds(engine::SceneObject& other) override;

  private:
    int TapsThisFrame() const;
    void Release();
};

}  // namespace spawn
