/*
 * Runs the character over the tile grid, where input, hazards, pick-ups and new phases turn into
 * moves from one tile to the next. Keys and swipes go through Ask, which hands them to OnInput or
 * holds one back until arrival. OnInput marks the move as begun, broadcasts it and aims the mover
 * at the grid's next tile. The flags isMoving, isDead, inTrap and bouncing_ decide what is
 * accepted, and moveGeneration_ goes up when a bounce, a resurrection or a restart makes delayed
 * steps out of date.
 */
#include "player/Player.h"

#include <cmath>

#include "core/EventManager.h"
#include "host/anim/Skeleton.h"
#include "pickups/AbilityManager.h"
#include "pickups/Collectable.h"
#include "player/BaseMovement.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/GameFlowManager.h"
#include "spawn/DeathDealer.h"
#include "ui/AudioManager.h"
#include "world/TileManager.h"

namespace player {
namespace {

constexpr engine::Vec2 kUp{0.f, 1.f};
constexpr engine::Vec2 kDown{0.f, -1.f};
constexpr engine::Vec2 kLeft{-1.f, 0.f};
constexpr engine::Vec2 kRight{1.f, 0.f};

// Vector equality over x, y and z.
bool SamePlace(engine::Vec3 a, engine::Vec3 b) {
    // z counts too. The mover keeps the character at z 0, so a tile at another depth would not
    // match.
    float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < engine::kVectorEpsilonSqr;
}

}  // namespace

// Returns exactly one of the four constants or zero, so callers can compare the result with ==. A
// tie goes to the vertical: (0.5, 0.5) gives kUp, while (-0.9, 0.3) gives kLeft.
engine::Vec2 SnapToAxis(engine::Vec2 dir) {
    if (dir.Length() <= engine::kNormalizeEpsilon) return {};
    if (std::fabs(dir.y) >= std::fabs(dir.x)) return dir.y > 0.f ? kUp : kDown;
    return dir.x > 0.f ? kRight : kLeft;
}

void Player::Handles(engine::HandleVisitor& map) {
    map(skeleton);
}

void Player::Created() {
    mainManager = engine().Find<progress::MainManager>();
    tileManager = engine().Find<world::TileManager>();
    baseMovement = object().GetComponent<BaseMovement>();
    abilityManager = object().GetComponent<pickups::AbilityManager>();
    gameFlowManager = engine().Find<run::GameFlowManager>();
    questManager = engine().Find<progress::QuestManager>();
    audioManager = engine().Find<ui::AudioManager>();
    core::EventManager::AddListener(this, &Player::OnNewPhaseEvent);
    core::EventManager::AddListener(this, &Player::OnSwipeEvent);
}

void Player::Destroyed() {
    core::EventManager::RemoveListener(this, &Player::OnNewPhaseEvent);
    core::EventManager::RemoveListener(this, &Player::OnSwipeEvent);
}

void Player::FirstFrame() {
    if (anim::Skeleton* figure = skeleton.Get()) {
        if (mainManager && mainManager->currentSkin) figure->SetSkin(*mainManager->currentSkin);
        figure->ResetToSetupPose();
        figure->Refresh();
    }
    direction = {};
    // While canHandleInput is false, CanHandleInput refuses every move, turbo's and the shield's
    // included.
    isDead = isMoving = canHandleInput = false;
    // One dust effect, made now and replayed at every move: nothing is made during a run.
    if (engine::SceneObject* t = dustParticles.Get()) {
        engine::SceneObject& d = engine().Copy(*t);
        d.SetActive(false);
        dust_ = &d;
    }
    if (mainManager && mainManager->isFirstRun) StartSequence(Greeting());
}

engine::Sequence Player::Greeting() {
    co_await engine::Wait(0.4f);
    PlayAnimation("hi", false);
    // 0.4 + 1.0 seconds equals CameraZoom::kPauseSeconds, so the camera starts to widen as the
    // greeting ends. Change these times together.
    co_await engine::Wait(1.f);
    PlayAnimation("idle", false);
}

void Player::Frame() {
    // Both calls come before the keys are read and run even when a popup has taken the moves. A
    // bounce that ends here lowers isMoving, so a key pressed in this same frame can already start
    // a move.
    FinishBounce();
    TakeQueuedMove();
    const engine::Input& in = engine().input();
    // A popup over the run took them.
    if (in.MovesTaken()) return;
    if (in.ActionDown(engine::Action::Up)) Ask(kUp);
    if (in.ActionDown(engine::Action::Down)) Ask(kDown);
    if (in.ActionDown(engine::Action::Right)) Ask(kRight);
    if (in.ActionDown(engine::Action::Left)) Ask(kLeft);
}

void Player::OnSwipeEvent(core::SwipeEvent& evt) {
    Ask(evt.direction);
}

float Player::SecondsToArrival() const {
    const BaseMovement* mover = baseMovement.Get();
    // Without a moving mover there is no arrival to wait for; the huge answer keeps Ask from
    // queueing. Otherwise 0.5 units left at speed 10 gives 0.05 seconds.
    if (mover == nullptr || mover->speed <= 0.f) return 1e9f;
    const engine::Vec2 left = mover->desiredPosition - object().position().xy();
    return left.Length() / mover->speed;
}

void Player::Ask(engine::Vec2 dir) {
    const float scale = engine().time().scale();
    // Input stays closed during a move; a request near its end waits for the arrival, so a
    // quick player's next hop is not lost to a few frames of travel.
    // Turbo carries the character on by itself: nothing waits for its arrivals.
    const bool turbo =
        abilityManager && abilityManager->activeAbility == pickups::AbilityTypes::Turbo;
    if (scale != 0.f && isMoving && !isDead && !inTrap && !bouncing_ && !turbo && canHandleInput &&
        SecondsToArrival() <= kEarlyInputSeconds) {
        // There is one slot, so a later request replaces an earlier one.
        queued_ = SnapToAxis(dir);
        queuedAt_ = engine().time().scaledTime();
        return;
    }
    OnInput(dir);
}

void Player::TakeQueuedMove() {
    // A request is queued at most kEarlyInputSeconds before the expected arrival; twice that
    // leaves as much time again for the arrival to be noticed.
    if (!hasQueuedMove()) return;
    // Kept for one arrival only: a pause, a death, a trap or a bounce in between drops it.
    const bool stale = engine().time().scaledTime() - queuedAt_ > 2.0 * kEarlyInputSeconds;
    if (engine().time().scale() == 0.f || isDead || inTrap || bouncing_ || stale) {
        queued_ = {};
        return;
    }
    // Not home yet: the request stays queued and is tried again next frame.
    if (!CanHandleInput()) return;
    const engine::Vec2 dir = queued_;
    // Emptied before OnInput, so a move refused there, by the tutorial for instance, is not tried
    // again.
    queued_ = {};
    OnInput(dir);
}

bool Player::CanHandleInput() const {
    const world::TileManager* grid = tileManager.Get();
    const engine::SceneObject* current = grid ? grid->currentTile.Get() : nullptr;
    if (!current) return false;
    // Standing exactly on the grid's current tile is required, so input stays closed after an
    // arrival until the grid has made that tile current.
    return SamePlace(object().position(), current->position()) && !isDead && !isMoving && !inTrap &&
           canHandleInput;
}

void Player::OnInput(engine::Vec2 dir) {
    // The grid only knows the four moves; anything else (an exit computed towards another
    // tile's point) goes along its main axis.
    dir = SnapToAxis(dir);
    if (dir == engine::Vec2{}) return;
    if (!CanHandleInput() || engine().time().scale() == 0.f) return;
    if (mainManager && !mainManager->tutorialCompleted && gameFlowManager) {
        // Steps 1, 2 and 3 accept only up, left and right in turn; other values accept all four.
        // Turbo and shield moves pass through this check too.
        const int step = gameFlowManager->tutorialStep;
        if ((step == 1 && dir != kUp) || (step == 2 && dir != kLeft) ||
            (step == 3 && dir != kRight))
            return;
    }
    // Set before the broadcast, so listeners see the move as begun and an OnInput call from one of
    // them is refused.
    isMoving = true;
    direction = dir;
    PublishMove(dir);
    PlayDust();
    if (dir == kLeft)
        PlayAnimation("moveLeft", false);
    else if (dir == kRight)
        PlayAnimation("moveRight", false);
    else if (dir == kUp)
        PlayAnimation("moveUp", false);
    else if (dir == kDown)
        PlayAnimation("moveDown", false);
    if (audioManager) audioManager->Play("Move");
    // The character sets off in the frame the key or swipe came in: not through a wait of no
    // time, which is still a frame, and with its first step taken now rather than at the next
    // physics step (a frame may have none).
    if (!object().activeInHierarchy()) return;
    GoOnToNextTile();
    // GoOnToNextTile must have set the target first, or this step would go towards the old one.
    if (baseMovement && !isDead) baseMovement->StepNow();
}

void Player::PublishMove(engine::Vec2 dir) {
    core::Events::PlayerMoveEvent.direction = dir;
    core::EventManager::Broadcast(core::Events::PlayerMoveEvent);
}

void Player::PlayDust() {
    engine::SceneObject* d = dust_.Get();
    if (!d) return;
    // Switched off first because the effect may still be active from the last move; only a fresh
    // switch-on replays it.
    d->SetActive(false);
    d->SetPosition(object().position());
    d->SetActive(true);
}

void Player::StartGoToNextTile(float delay) {
    if (object().activeInHierarchy()) StartSequence(GoToNextTile(delay));
}

engine::Sequence Player::GoToNextTile(float delay) {
    // If a wait starts at generation 4 and a bounce raises it to 5, the numbers differ afterwards
    // and the sequence ends without aiming the mover again.
    const uint32_t generation = moveGeneration_;
    co_await engine::Wait(delay);
    if (generation != moveGeneration_) co_return;
    GoOnToNextTile();
}

// With a next tile already set, this only aims the mover. Otherwise it first publishes a move
// through the exit, then reads nextTile again to pick up the tile chosen in answer.
void Player::GoOnToNextTile() {
    world::TileManager* grid = tileManager.Get();
    if (!grid) return;
    if (!grid->nextTile) {
        // No move in progress: go on through the exit, as a move of its own.
        engine::Vec2 dir = SnapToAxis(grid->exitDirection);
        if (dir == engine::Vec2{}) return;
        isMoving = true;
        direction = dir;
        PublishMove(dir);
    }
    // Tested after the broadcast as well as for a death before it: a new target would undo the
    // stop made by onDie.
    if (isDead) return;
    if (engine::SceneObject* next = grid->nextTile.Get(); next && baseMovement)
        baseMovement->desiredPosition = next->position().xy();
}

void Player::OnNewPhaseEvent(core::NewPhaseEvent&) {
    bouncing_ = false;
    PlayAnimation("idle", true);
    if (abilityManager && abilityManager->activeAbility == pickups::AbilityTypes::Turbo) {
        // OnInput refuses while isMoving is set, so it is lowered first. The activation below is
        // spent whether or not the move was accepted.
        isMoving = false;
        if (tileManager) OnInput(tileManager->exitDirection);
        abilityManager->UseAbility();
    }
}

void Player::ContactBegins(engine::SceneObject& other) {
    const pickups::AbilityTypes ability =
        abilityManager ? abilityManager->activeAbility : pickups::AbilityTypes::None;
    if (other.GetComponent<spawn::DeathDealer>()) {
        // A second hazard touching a dead character is ignored, so one death broadcasts one
        // DieEvent.
        if (isDead) return;
        if (ability != pickups::AbilityTypes::Shield) {
            killer = &other;
            onDie();
            return;
        }
        // The shield takes the hit and pushes the character on through the exit.
        if (questManager) questManager->CheckIsCompleted(progress::QuestType::ShieldMonsters, 1);
        if (tileManager) OnInput(tileManager->exitDirection);
        return;
    }
    if (other.name == "Coin" || other.name == "StaticCoin") {
        if (questManager) {
            // This quest is given the star count of the run, the other coin quests one coin at a
            // time.
            questManager->CheckIsCompleted(progress::QuestType::CoinsForRun,
                                           gameFlowManager ? gameFlowManager->stars : 0);
            questManager->CheckIsCompleted(progress::QuestType::TotalCoins, 1);
            if (ability == pickups::AbilityTypes::StarsRain)
                questManager->CheckIsCompleted(progress::QuestType::CoinsWithCoinsRain, 1);
        }
        return;
    }
    if (other.name == "Shield" || other.name == "CoinsRain") {
        if (questManager)
            questManager->CheckIsCompleted(progress::QuestType::AbilitiesCountForRun, 1);
        return;
    }
    // Reached only by objects not handled above: coins and the two ability pick-ups have returned
    // already, so Collectable settings on them are not acted on here.
    if (auto* c = other.GetComponent<pickups::Collectable>()) Collect(other, *c);
}

void Player::Collect(engine::SceneObject& collectable, const pickups::Collectable& params) {
    // Both values are copied before the object is switched off, so nothing is read from it
    // afterwards.
    const bool goOn = params.needGoToNextTile;
    const float delay = params.timeToCollect;
    if (params.needDestroyOnCollect) collectable.SetActive(false);
    if (goOn && !isDead) StartGoToNextTile(delay);
}

void Player::BackToCenter() {
    world::TileManager* grid = tileManager.Get();
    engine::SceneObject* current = grid ? grid->currentTile.Get() : nullptr;
    if (!current || !baseMovement) return;
    baseMovement->desiredPosition = current->position().xy();
    // A bounce calls the move off; it is undone once the character is home (FinishBounce).
    if (isMoving && grid->nextTile && !isDead) {
        // isMoving stays set, which keeps input closed on the way back. Raising the generation
        // stops a delayed GoToNextTile from turning the character round again.
        bouncing_ = true;
        ++moveGeneration_;
    }
}

void Player::FinishBounce() {
    // A bounce cut short by death is not finished here; Ressurect and Restart clear it.
    if (!bouncing_ || isDead) return;
    world::TileManager* grid = tileManager.Get();
    engine::SceneObject* current = grid ? grid->currentTile.Get() : nullptr;
    if (!current || !SamePlace(object().position(), current->position())) return;
    // Cleared before the undo, so each bounce takes back one tile only.
    bouncing_ = false;
    grid->UndoSpawnTile();
    isMoving = false;
    PlayAnimation("idle", true);
}

void Player::onDie() {
    queued_ = {};
    sortingOrder = 1;
    isDead = true;
    // The mover goes on stepping after a death, so its target has to become the spot where the
    // character fell.
    if (baseMovement) baseMovement->StopMovement();
    if (audioManager) audioManager->Play("Death");
    PlayAnimation("death", false);
    core::EventManager::Broadcast(core::Events::DieEvent);
}

void Player::Ressurect() {
    queued_ = {};
    sortingOrder = 0;
    if (anim::Skeleton* figure = skeleton.Get()) figure->object().SetActive(false);
    world::TileManager* grid = tileManager.Get();
    // The character comes back on the next tile, not where it died. When no move was under way,
    // one upwards is published to obtain that tile.
    if (grid && !grid->nextTile) PublishMove(kUp);
    if (engine::SceneObject* next = grid ? grid->nextTile.Get() : nullptr) {
        engine::Vec2 p = next->position().xy();
        object().SetPosition({p.x, p.y, 0.f});
        // Position and target change together, or the next physics step would pull the character
        // back towards the old target.
        if (baseMovement) baseMovement->desiredPosition = p;
    }
    // Stays dead until ComeBack ends, so hazards and input have no effect during the wait.
    isDead = true;
    isMoving = false;
    bouncing_ = false;
    ++moveGeneration_;
    StartSequence(ComeBack());
}

engine::Sequence Player::ComeBack() {
    co_await engine::Wait(1.f);
    // Chosen while the figure is still hidden, so it does not reappear playing its old animation.
    PlayAnimation("ressurection", false);
    if (anim::Skeleton* figure = skeleton.Get()) figure->object().SetActive(true);
    isDead = false;
}

void Player::Restart() {
    queued_ = {};
    direction = {};
    killer = {};
    isDead = isMoving = false;
    bouncing_ = false;
    ++moveGeneration_;
    PlayAnimation("idle", false);
    // The target goes to the origin along with the object, otherwise the mover would carry it off
    // again.
    if (baseMovement) baseMovement->desiredPosition = {};
    object().SetPosition({0.f, 0.f, 0.f});
}

void Player::PlayAnimation(std::string_view name, bool loop) {
    if (anim::Skeleton* figure = skeleton.Get()) figure->SetAnimation(0, name, loop);
}

}  // namespace player
