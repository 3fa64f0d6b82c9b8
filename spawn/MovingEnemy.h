#pragma once

#include "core/IPooledObject.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace anim {
class Skeleton;
}
namespace player {
class BaseMovement;
}
namespace render {
class SpriteView;
}
namespace run {
class GameFlowManager;
}
namespace world {
class TileManager;
}

namespace spawn {

// A hazard that walks: plays its walk, walks faster as the score rises, and is drawn behind the
// character when it comes from above and in front of it otherwise. Where it walks is set by
// another component of its template (such as MoveToPlayer).
class MovingEnemy : public engine::ComponentOf<MovingEnemy>, public core::IPooledObject {
  public:
    // Its skeleton: the one of its object unless the template names another.
    engine::Handle<anim::Skeleton> skeleton;
    // Its renderer: the sprite view of its object unless the template names another.
    engine::Handle<render::SpriteView> meshRenderer;
    engine::Handle<player::BaseMovement> baseMovement;
    engine::Handle<world::TileManager> tileManager;
    engine::Handle<run::GameFlowManager> gameFlowManager;

    // Units per second for a run's score.
    static float SpeedFor(int score);

    void OnObjectSpawn() override;
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
};

}  // namespace spawn
