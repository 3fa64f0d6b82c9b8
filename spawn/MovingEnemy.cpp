/*
 * Readies a walking hazard each time it is handed out: it starts the looping walk, sets the
 * mover's speed from the run's score and picks a draw order from the side of the current tile.
 * Created finds the components and managers. OnObjectSpawn looks a manager up again when its
 * handle is dead.
 */
#include "spawn/MovingEnemy.h"

#include "core/Directions.h"
#include "host/anim/Skeleton.h"
#include "host/engine/Engine.h"
#include "host/render/SpriteView.h"
#include "player/BaseMovement.h"
#include "run/GameFlowManager.h"
#include "world/TileManager.h"

namespace spawn {

// Steps fall at 8 and 15: a score of 7 gives 6, 8 to 14 give 7, and 15 or more give 8.
float MovingEnemy::SpeedFor(int score) {
    if (score < 8) return 6.f;
    if (score < 15) return 7.f;
    return 8.f;
}

void MovingEnemy::Created() {
    // A handle that is already live is kept; only a dead one falls back to the object's own
    // component.
    if (!skeleton.alive()) skeleton = object().GetComponent<anim::Skeleton>();
    if (!meshRenderer.alive()) meshRenderer = object().GetComponent<render::SpriteView>();
    baseMovement = object().GetComponent<player::BaseMovement>();
    tileManager = engine().Find<world::TileManager>();
    gameFlowManager = engine().Find<run::GameFlowManager>();
}

void MovingEnemy::OnObjectSpawn() {
    if (anim::Skeleton* s = skeleton.Get()) s->SetAnimation(0, "move", true);
    if (!gameFlowManager.alive()) gameFlowManager = engine().Find<run::GameFlowManager>();
    if (!tileManager.alive()) tileManager = engine().Find<world::TileManager>();
    if (player::BaseMovement* mover = baseMovement.Get())
        mover->speed = SpeedFor(gameFlowManager ? gameFlowManager->score : 0);
    // With no current tile the side stays the zero vector.
    const engine::SceneObject* tile = tileManager ? tileManager->currentTile.Get() : nullptr;
    const engine::Vec2 side =
        tile ? engine::Normalized(object().position().xy() - tile->position().xy())
             : engine::Vec2{};
    // From above it walks down towards the character, so it is drawn behind it.
    if (render::SpriteView* view = meshRenderer.Get())
        view->sortingOrder = side == core::Directions::up ? 0 : 1;
}

void MovingEnemy::Handles(engine::HandleVisitor& map) {
    map(skeleton);
    map(meshRenderer);
    map(baseMovement);
}

}  // namespace spawn
