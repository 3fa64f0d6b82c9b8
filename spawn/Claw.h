#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace anim {
class Skeleton;
}

namespace spawn {

// A claw that comes out of the ground wearing one of its skeleton's skins, drawn at random each
// time it is handed out.
class Claw : public engine::ComponentOf<Claw>, public core::IPooledObject {
  public:
    // The skeleton of its object unless the template names another.
    engine::Handle<anim::Skeleton> skeleton;

    void OnObjectSpawn() override;
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
};

}  // namespace spawn
