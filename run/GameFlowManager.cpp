/*
 * Drives a run from its first fill to the end-of-run screen. FirstFrame finds the other managers,
 * subscribes to the event bus and starts the game; Frame then watches for the character reaching
 * the next tile and broadcasts the phase event, which scores and refills. A death starts a timed
 * sequence that leads either to EndGameFlow or to a resurrection offer, whose answer revives the
 * character or ends the run. The offer flag lets one answer through per offer, and the ended flag
 * lets the run be closed once.
 */
#include "run/GameFlowManager.h"

#include "core/Assists.h"
#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "core/Utils.h"
#include "host/anim/Animator.h"
#include "host/engine/Log.h"
#include "pickups/AbilityManager.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/DeathMoment.h"
#include "run/LevelManager.h"
#include "run/RunRecorder.h"
#include "services/Analytics.h"
#include "services/InterstitialAdsManager.h"
#include "spawn/SpawnManager.h"
#include "ui/WidgetManager.h"
#include "world/TileManager.h"

namespace run {
namespace {

// Compares squared distances, so no root is needed; a small tolerance absorbs rounding in the
// movement.
bool SamePlace(engine::Vec3 a, engine::Vec3 b) {
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < engine::kVectorEpsilonSqr;
}

}  // namespace

void GameFlowManager::FirstFrame() {
    tileManager = engine().Find<world::TileManager>();
    spawnManager = engine().Find<spawn::SpawnManager>();
    player = engine().Find<player::Player>();
    levelManager = engine().Find<LevelManager>();
    mainManager = engine().Find<progress::MainManager>();
    poolManager = engine().Find<core::PoolManager>();
    abilityManager = engine().Find<pickups::AbilityManager>();
    questManager = engine().Find<progress::QuestManager>();
    interstitialAdsManager = engine().Find<services::InterstitialAdsManager>();
    if (!widgetManager) widgetManager = engine().Find<ui::WidgetManager>();
    if (!tileManager || !spawnManager || !player) {
        engine::LogError(
            "run: the scene lacks the tile grid, the spawn director or the character; no run "
            "starts");
        return;
    }

    if (mainManager) mainManager->gameStatus = progress::GameStatus::RUNNING;
    delayBeforeGameStarts = 1.f;
    // The longer wait is used once: the flag is cleared here, so later runs wait one second.
    if (mainManager && mainManager->isFirstRun) {
        delayBeforeGameStarts = 2.5f;
        mainManager->isFirstRun = false;
    }
    core::EventManager::AddListener(this, &GameFlowManager::onNewPhaseEvent);
    core::EventManager::AddListener(this, &GameFlowManager::OnPlayerMoveEvent);
    core::EventManager::AddListener(this, &GameFlowManager::OnDie);
    core::EventManager::AddListener(this, &GameFlowManager::OnQuestCompleted);
    // Set only past the early return above, so Destroyed removes listeners only when they were
    // added.
    subscribed_ = true;
    StartGame();
    if (mainManager && mainManager->questsProgress)
        for (const progress::Quest& q : mainManager->questsProgress->quests)
            if (q.isPassed && !q.isRewardReceived) completedQuests.push_back(q.id);
}

void GameFlowManager::Destroyed() {
    // Menus and the next scene run at the normal speed.
    engine().time().SetScale(1.f);
    if (!subscribed_) return;
    core::EventManager::RemoveListener(this, &GameFlowManager::onNewPhaseEvent);
    core::EventManager::RemoveListener(this, &GameFlowManager::OnPlayerMoveEvent);
    core::EventManager::RemoveListener(this, &GameFlowManager::OnDie);
    core::EventManager::RemoveListener(this, &GameFlowManager::OnQuestCompleted);
}

void GameFlowManager::StartGame() {
    priceForHeart = startPriceForHeart;
    // The speed assist is the base rate of the run's time: the holds that stop time (pause,
    // popups, lessons) still stop it, and a change in Settings waits for the next run.
    speedPercent = core::CurrentAssists().speedPercent;
    engine().time().SetScale(core::CurrentAssists().SpeedRate());
    if (questManager) questManager->CheckIsCompleted(progress::QuestType::RunsCount, 1);
    // A missing stock is only logged; the run starts all the same.
    if (!isPoolLoaded)
        engine::LogError(
            "run: the pool is not stocked before the run starts; tiles may be missing");
    if (tileManager) tileManager->InitialSpawn();
    // The tiles are laid at once, while the first fill waits out the starting delay in its own
    // sequence.
    StartSequence(InitialSpawn());
}

engine::Sequence GameFlowManager::InitialSpawn() {
    co_await engine::Wait(delayBeforeGameStarts);
    if (!spawnManager) co_return;
    spawnManager->GetInitSpawnPoints();
    spawnManager->Spawn();
}

void GameFlowManager::Frame() {
    checkNewPhase();
}

void GameFlowManager::checkNewPhase() {
    world::TileManager* grid = tileManager.Get();
    engine::SceneObject* next = grid ? grid->nextTile.Get() : nullptr;
    player::Player* p = player.Get();
    if (!next || !p) return;
    // Nothing here clears the next tile. Unless that happens during the broadcast, the following
    // frame finds the character on the same tile and announces the phase again.
    if (!SamePlace(p->object().position(), next->position())) return;
    core::EventManager::Broadcast(core::Events::NewPhaseEvent);
    // Under turbo the character's own handler has already started the next move; clearing the
    // flag then would open input while it leaves, and a second move would shift the grid twice.
    if (!grid->nextTile) p->isMoving = false;
}

void GameFlowManager::onNewPhaseEvent(core::NewPhaseEvent&) {
    // An arrival after death neither scores nor brings a new fill.
    if (!player || player->isDead) return;
    score += 1;
    if (spawnManager) spawnManager->Spawn();
}

void GameFlowManager::OnPlayerMoveEvent(core::PlayerMoveEvent& evt) {
    if (tileManager) tileManager->SpawnTile(evt.direction);
    if (spawnManager) spawnManager->SpawnInstant(evt.direction);
}

void GameFlowManager::OnQuestCompleted(core::QuestCompletedEvent& evt) {
    // An event without a quest is still listed, as -1.
    completedQuests.push_back(evt.quest ? evt.quest->id : -1);
}

void GameFlowManager::OnDie(core::DieEvent&) {
    StartSequence(EndSequence());
}

engine::Sequence GameFlowManager::EndSequence() {
    // The moment of the death is held first, in real time, for the player to see what killed.
    co_await engine::WaitReal(DeathMoment::kHoldSeconds);
    co_await engine::Wait(delayBeforeEndGameScreen);
    SetLeaves(true);
    co_await engine::Wait(0.8f);
    if (mainManager) {
        // Banks only what was earned since the last resurrection: revived at 10 stars and dead
        // again at 14, the player gets 4 more. This comes before the offer, so those stars can
        // help to pay for it.
        mainManager->stars = core::Utils::AddSaturated(mainManager->stars, stars - oldStars);
        mainManager->SaveData();
    }
    // No offer below a score of 6, or once the count passes 3. Counting from zero, four
    // resurrections bought with stars use it up, or two by an ad, which count double.
    if (score < 6 || ressurectsCount > 3) {
        EndGameFlow();
        co_return;
    }
    offerOpen_ = true;
    if (widgetManager) widgetManager->ToggleRessurectPlayer();
}

void GameFlowManager::SetLeaves(bool appearing) {
    leavesAppearing = appearing;
    if (anim::Animator* leaves = leavesAnimator.Get()) leaves->SetBool("Appearing", appearing);
}

void GameFlowManager::TakeOffer() {
    // Closed before the sequence starts, so a second press finds no offer and cannot revive twice.
    offerOpen_ = false;
    StartSequence(RessurectPlayer());
}

// The button handlers call this before their own checks, so the recorder also hears of presses
// that are then refused.
void GameFlowManager::Tell(RunCommand command) {
    if (RunRecorder* recorder = engine().Find<RunRecorder>()) recorder->Commanded(command);
}

void GameFlowManager::buyHeartForDiamonds() {
    Tell(RunCommand::ResurrectByStars);
    if (!offerOpen_ || !mainManager) return;
    // With too few stars the shop opens and the offer stays open, so the player can press again
    // after topping up.
    if (mainManager->stars < priceForHeart) {
        if (widgetManager) widgetManager->SetDiamondsShop(true);
        return;
    }
    mainManager->stars = core::Utils::AddSaturated(mainManager->stars, -priceForHeart);
    mainManager->SaveData();
    TakeOffer();
}

void GameFlowManager::BuyHeartForAdd() {
    Tell(RunCommand::ResurrectByAd);
    if (!offerOpen_) return;
    // RessurectPlayer adds one more, which makes an ad's resurrection count two.
    ressurectsCount += 1;
    TakeOffer();
}

void GameFlowManager::Ressurect() {
    // A late or repeated payment must not resurrect twice or reopen a closed panel.
    if (!offerOpen_) {
        engine::Log("run: a resurrection was asked for with no offer open; ignored");
        return;
    }
    TakeOffer();
}

void GameFlowManager::CancelRessurectiong() {
    Tell(RunCommand::Decline);
    if (!offerOpen_) return;
    offerOpen_ = false;
    if (widgetManager) widgetManager->ToggleRessurectPlayer();
    EndGameFlow();
}

engine::Sequence GameFlowManager::RessurectPlayer() {
    // Everything collected so far was banked at the death; this mark keeps the next death from
    // banking it again.
    oldStars = stars;
    if (widgetManager) widgetManager->ToggleRessurectPlayer();
    // Doubles after each resurrection, an ad's included: a starting price of 10 goes to 20, then
    // 40.
    priceForHeart *= 2;
    ressurectsCount += 1;
    if (player) {
        player->Ressurect();
        // Input stays closed behind the cover until the fresh fill opens it.
        player->canHandleInput = false;
    }
    // What was placed before the death is cleared while the leaves still cover the screen, and an
    // active ability is ended, so the new fill starts afresh.
    if (spawnManager) spawnManager->DestroySpawned();
    if (abilityManager && abilityManager->activeAbility != pickups::AbilityTypes::None)
        abilityManager->EndAbility();
    co_await engine::Wait(delayAfterRessurecting);
    SetLeaves(false);
    co_await engine::Wait(1.5f);
    if (spawnManager) spawnManager->Spawn();
    if (player) player->canHandleInput = true;
}

void GameFlowManager::EndGameFlow() {
    // The counters, the advert and the panel toggle below must happen once per run, so a second
    // call does nothing.
    if (ended_) return;
    ended_ = true;
    progress::MainManager* m = mainManager.Get();
    if (m) {
        m->runsCount += 1;
        m->gameStatus = progress::GameStatus::DEFAULT;
        // The count already includes this run, so an advert comes at the 8th, 16th and so on,
        // except with adverts off or on a first launch.
        if (!m->noAds && m->runsCount % 8 == 0 && !m->isFirstLaunch && interstitialAdsManager)
            interstitialAdsManager->ShowAd();
    }
    if (widgetManager) widgetManager->ToggleEndGame();
    if (RunRecorder* recorder = engine().Find<RunRecorder>()) recorder->RunEnded(score);
    // The best score before this run: it is settled just below.
    services::analytics::EndGame(score, m ? m->bestScore : 0);
    if (m) {
        m->tutorialCompleted = true;
        if (score > m->bestScore) m->bestScore = score;
        m->SaveData();
    }
    if (poolManager) poolManager->DestroyAll();
}

void GameFlowManager::RestartLevel() {
    // Once a restart is under way, further presses do nothing.
    if (restarting_ || !mainManager) return;
    if (levelManager && levelManager->isLoading()) {
        // Another scene is on its way (the home button): restarting now would spend energy and
        // clear the bus for a load that never comes.
        levelManager->LoadLevelByName("Game");
        return;
    }
    if (mainManager->energy <= 0) {
        if (widgetManager) widgetManager->SetBuyEnergy(true);
        return;
    }
    // Energy gates a restart but a run costs none.
    restarting_ = true;
    // This drops the listeners of the whole bus, not just this object's. It comes after the checks
    // above, because a refused restart must leave the current scene's handlers in place.
    core::EventManager::RemoveAllListeners();
    if (levelManager)
        levelManager->LoadLevelByName("Game");
    else
        engine().scenes().LoadInBackground("Game");
    if (widgetManager) widgetManager->ToggleEndGame();
}

}  // namespace run
