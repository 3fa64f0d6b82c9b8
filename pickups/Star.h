#pragma once

#include "core/GameEvent.h"
#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"
#include "host/engine/SceneObject.h"

namespace core {
class PoolManager;
}
namespace player {
class Player;
}
namespace run {
class GameFlowManager;
}
namespace ui {
class AudioManager;
}

namespace pickups {

class AbilityManager;

// The run's currency. Touched by the character it counts and flies to the star counter, then
// goes back to the pool; while the magnet is active at a new phase it follows the character.
class Star : public engine::ComponentOf<Star>, public core::IPooledObject {
  public:
    engine::Handle<run::GameFlowManager> gameFlowManager;
    engine::Handle<AbilityManager> abilityManager;
    // The star counter anchor.
    engine::Handle<engine::SceneObject> coinPoint;
    engine::Vec2 desiredPosition;
    // Flying to the counter.
    bool isCollected = false;
    // Following the character.
    bool isMagneted = false;
    // Flight speed to the counter, units per second.
    float coinSpped = 0.f;
    engine::Handle<core::PoolManager> poolManager;
    engine::Handle<ui::AudioManager> audioManager;
    engine::Handle<player::Player> player;

    // Units per second of a star following the character.
    static constexpr float kMagnetSpeed = 40.f;

    void OnObjectSpawn() override {}
    void OnCollect();
    void OnNewPhaseEvent(core::NewPhaseEvent& evt);

  protected:
    void Created() override;
    void Destroyed() override;
    void Disabled() override;
    void ContactBegins(engine::SceneObject& other) override;
    void PhysicsStep() override;
};

}  // namespace pickups
