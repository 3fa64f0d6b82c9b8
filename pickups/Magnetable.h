#pragma once

#include "core/GameEvent.h"
#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"

namespace player {
class BaseMovement;
class Player;
}  // namespace player

namespace pickups {

class AbilityManager;

// A pick-up the magnet pulls: at each new phase while the magnet is active, its straight-line
// mover heads for where the character is at that moment.
class Magnetable : public engine::ComponentOf<Magnetable>, public core::IPooledObject {
  public:
    engine::Handle<player::BaseMovement> baseMovement;
    engine::Handle<AbilityManager> abilityManager;
    engine::Handle<player::Player> player;
    // Not set or read beyond its reset.
    bool isMagneted = false;
    engine::Vec2 desiredPosition;

    void OnObjectSpawn() override;
    void OnNewPhaseEvent(core::NewPhaseEvent& evt);
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override;
    void Destroyed() override;
};

}  // namespace pickups
