/*
 * Carries a star from contact to counter: touching the object named "Player" adds to the run's
 * totals, and the physics step then flies the star to the anchor and hands it back to the pool.
 * Two flags pick the movement, isCollected for the flight and isMagneted for following the player,
 * and both movements share desiredPosition. Disabled clears the flags so that a reused star starts
 * idle.
 */
#include "pickups/Star.h"

#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "pickups/AbilityManager.h"
#include "pickups/CounterAnchor.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "ui/AudioManager.h"

namespace pickups {

void Star::Created() {
    gameFlowManager = engine().Find<run::GameFlowManager>();
    abilityManager = engine().Find<AbilityManager>();
    coinPoint = FindCounterAnchor(engine());
    poolManager = engine().Find<core::PoolManager>();
    audioManager = engine().Find<ui::AudioManager>();
    player = engine().Find<player::Player>();
    core::EventManager::AddListener(this, &Star::OnNewPhaseEvent);
}

void Star::Destroyed() {
    core::EventManager::RemoveListener(this, &Star::OnNewPhaseEvent);
}

void Star::Disabled() {
    isCollected = false;
    isMagneted = false;
}

void Star::OnCollect() {
    if (ui::AudioManager* audio = audioManager.Get()) audio->Play("CollectCoin");
    isCollected = true;
    // Ends the following here, otherwise the magnet branch of PhysicsStep would go on pulling the
    // star towards the player.
    isMagneted = false;
    // Double coins is worth what its name says: each star counts twice while it lasts.
    const AbilityManager* abilities = abilityManager.Get();
    const int worth = abilities && abilities->activeAbility == AbilityTypes::DoubleCoins ? 2 : 1;
    if (run::GameFlowManager* flow = gameFlowManager.Get()) {
        // With worth 2, totals of 10 and 3 become 12 and 5.
        flow->stars = core::Utils::AddSaturated(flow->stars, worth);
        flow->starsForGoal = core::Utils::AddSaturated(flow->starsForGoal, worth);
    } else {
        engine::LogError("Star: collected with no run lifecycle to count it");
    }
}

void Star::OnNewPhaseEvent(core::NewPhaseEvent&) {
    const AbilityManager* abilities = abilityManager.Get();
    // Assigned rather than only raised, so a phase that begins without the magnet also ends the
    // following.
    isMagneted = abilities && abilities->activeAbility == AbilityTypes::Magnet;
}

void Star::ContactBegins(engine::SceneObject& other) {
    if (other.name == "Player") OnCollect();
}

void Star::PhysicsStep() {
    const float dt = engine().time().physicsDelta();
    const engine::Vec2 at = object().position().xy();
    if (isCollected) {
        // Compares with the target of the previous step; MoveTowards lands exactly on it, so exact
        // equality works.
        if (at == desiredPosition) {
            if (core::PoolManager* pool = poolManager.Get())
                pool->DestroySpawned(object());
            else
                object().SetActive(false);
        }
        // Tested again because the return above may have run Disabled, which clears the flag; the
        // star must then stay put.
        if (isCollected) {
            if (!coinPoint.alive()) coinPoint = FindCounterAnchor(engine());
            if (const engine::SceneObject* anchor = coinPoint.Get()) {
                desiredPosition = anchor->position().xy();
                const engine::Vec2 next = engine::MoveTowards(at, desiredPosition, coinSpped * dt);
                object().SetPosition({next.x, next.y, 0.f});
            }
        }
    }
    if (isMagneted) {
        if (!player.alive()) player = engine().Find<player::Player>();
        if (const player::Player* p = player.Get()) {
            desiredPosition = p->object().position().xy();
            const engine::Vec2 next =
                engine::MoveTowards(object().position().xy(), desiredPosition, kMagnetSpeed * dt);
            object().SetPosition({next.x, next.y, 0.f});
        }
    }
}

}  // namespace pickups
