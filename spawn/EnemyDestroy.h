#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace core {
class PoolManager;
}

namespace spawn {

// A hazard that the shield breaks: touched by a shielded character, it bursts into particles
// and goes back to the pool.
class EnemyDestroy : public engine::ComponentOf<EnemyDestroy> {
  public:
    // The burst where the hazard stood: handed out by the pool when it stocks it, else copied;
    // it goes away by itself.
    engine::Handle<engine::SceneObject> particles;
    engine::Handle<core::PoolManager> poolManager;

    // Broken by the shield and leaving at this frame's step.
    bool isBroken() const { return broken_; }

  protected:
    void Created() override;
    void ContactBegins(engine::SceneObject& other) override;
    void Frame() override;
    void Disabled() override { broken_ = false; }

  private:
    bool broken_ = false;
};

}  // namespace spawn
