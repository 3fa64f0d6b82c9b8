#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Engine.h"

namespace pickups {

// How the character takes a pick-up: the player controller reads these when it touches the
// object. The pick-up itself does nothing on hand-out, collection or contact.
class Collectable : public engine::ComponentOf<Collectable>, public core::IPooledObject {
  public:
    float timeToCollect = 0.f;
    bool needGoToNextTile = false;
    bool needDestroyOnCollect = false;

    void OnObjectSpawn() override {}
    void OnCollect() {}
};

}  // namespace pickups
