#pragma once

#include <cstdint>
#include <vector>

#include "core/Events.h"
#include "core/IPooledObject.h"
#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "run/Replay.h"

namespace anim {
class Animator;
}
namespace core {
class PoolManager;
}
namespace world {
class TileManager;
}
namespace spawn {
class SpawnManager;
}
namespace player {
class Player;
}
namespace pickups {
class AbilityManager;
}
namespace progress {
class MainManager;
class QuestManager;
}  // namespace progress
namespace services {
class InterstitialAdsManager;
}
namespace ui {
class WidgetManager;
}

namespace run {

class LevelManager;

// One run from its start to its end: lays the first tiles, turns each arrival into a phase,
// relays each move to the grid and the spawn director, and on a death leads to a resurrection
// offer or to the end of the run, where it settles the run into the game state.
class GameFlowManager : public engine::ComponentOf<GameFlowManager>, public core::IStockListener {
  public:
    // The pool's stock is made.
    void StockMade() override { isPoolLoaded = true; }
    // After everything else of the scene: its run start needs the pool's stock, and the
    // character and the camera zoom must read the first-run flag before the run clears it.
    static constexpr int kExecutionOrder = 100;
    int ExecutionOrder() const override { return kExecutionOrder; }

    float delayBeforeEndGameScreen = 1.f;
    int32_t score = 0;
    int32_t stars = 0;
    int32_t oldStars = 0;
    int32_t starsForGoal = 0;
    int32_t hearts = 0;
    int32_t startPriceForHeart = 10;
    int32_t priceForHeart = 0;
    int32_t ressurectsCount = 0;
    bool isPoolLoaded = false;
    int32_t tutorialStep = 0;
    float delayBeforeGameStarts = 1.f;
    float delayAfterRessurecting = 0.5f;
    // Part of the run's starting state, fixed when it starts: the game speed in percent (the
    // speed assist: 100, 85 or 70). A recording of the run keeps it; the end screen shows it.
    int32_t speedPercent = 100;
    engine::Handle<ui::WidgetManager> widgetManager;
    // The covering transition (a layer of leaves; "Appearing" true covers the screen).
    engine::Handle<anim::Animator> leavesAnimator;
    // "Appearing" as the transition was last told it.
    bool leavesAppearing = false;
    // Ids of the quests passed and not yet rewarded at the start, and of each quest completed
    // since (-1 for a rescued animal's empty entry). Only the count is read.
    std::vector<int32_t> completedQuests;
    engine::Handle<world::TileManager> tileManager;
    engine::Handle<spawn::SpawnManager> spawnManager;
    engine::Handle<player::Player> player;
    engine::Handle<LevelManager> levelManager;
    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<core::PoolManager> poolManager;
    engine::Handle<pickups::AbilityManager> abilityManager;
    engine::Handle<progress::QuestManager> questManager;
    engine::Handle<services::InterstitialAdsManager> interstitialAdsManager;

    void checkNewPhase();
    void onNewPhaseEvent(core::NewPhaseEvent& evt);
    void OnPlayerMoveEvent(core::PlayerMoveEvent& evt);
    void OnDie(core::DieEvent& evt);
    void OnQuestCompleted(core::QuestCompletedEvent& evt);

    // The resurrection panel's and the end-of-run screen's buttons.
    void buyHeartForDiamonds();
    void BuyHeartForAdd();
    void CancelRessurectiong();
    void RestartLevel();
    // Starts the resurrection once the panel has been paid.
    void Ressurect();
    void AddCoins(int32_t coinsToAdd) { stars = core::Utils::AddSaturated(stars, coinsToAdd); }
    void AddHearts(int32_t heartsToAdd) { hearts += heartsToAdd; }

    // Where the run stands, for the screens and the tests.
    bool isOfferOpen() const { return offerOpen_; }
    bool isEnded() const { return ended_; }

  protected:
    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;

  private:
    void StartGame();
    engine::Sequence InitialSpawn();
    engine::Sequence EndSequence();
    engine::Sequence RessurectPlayer();
    void TakeOffer();
    void SetLeaves(bool appearing);
    void EndGameFlow();
    void Tell(RunCommand command);

    bool subscribed_ = false;
    bool offerOpen_ = false;
    bool ended_ = false;
    bool restarting_ = false;
};

}  // namespace run
