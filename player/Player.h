#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Events.h"
#include "host/engine/Engine.h"

namespace anim {
class Skeleton;
}
namespace progress {
class MainManager;
class QuestManager;
}  // namespace progress
namespace world {
class TileManager;
}
namespace pickups {
class AbilityManager;
class Collectable;
}  // namespace pickups
namespace run {
class GameFlowManager;
}
namespace ui {
class AudioManager;
}

namespace player {

class BaseMovement;

// The character: decides whether a swipe or key may start a move, starts it, sends the
// character to the next tile, reacts to hazards and pick-ups, dies and comes back.
class Player : public engine::ComponentOf<Player> {
  public:
    // The character's figure (on a child object, hidden while it comes back to life).
    engine::Handle<anim::Skeleton> skeleton;
    engine::Vec2 direction;
    bool isDead = false;
    bool isMoving = false;
    bool inTrap = false;
    bool canHandleInput = false;
    // Dust made at the character's feet when a move starts.
    engine::Handle<engine::SceneObject> dustParticles;
    // The renderer's drawing order, raised while the character lies dead.
    int sortingOrder = 0;
    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<world::TileManager> tileManager;
    engine::Handle<BaseMovement> baseMovement;
    engine::Handle<pickups::AbilityManager> abilityManager;
    engine::Handle<run::GameFlowManager> gameFlowManager;
    engine::Handle<progress::QuestManager> questManager;
    engine::Handle<ui::AudioManager> audioManager;
    // What dealt the last death (the touched object that carries the deadly marker).
    engine::Handle<engine::SceneObject> killer;

    void OnSwipeEvent(core::SwipeEvent& evt);
    void OnInput(engine::Vec2 dir);
    bool CanHandleInput() const;
    engine::Sequence GoToNextTile(float delay);
    // Starts GoToNextTile on this component.
    void StartGoToNextTile(float delay);
    void OnNewPhaseEvent(core::NewPhaseEvent& evt);
    void BackToCenter();
    void onDie();
    void Ressurect();
    void Restart();
    void Collect(engine::SceneObject& collectable, const pickups::Collectable& params);

    // A key or swipe that comes this long (scaled seconds) or less before the character
    // arrives is taken at the arrival instead of being lost; earlier ones are dropped.
    static constexpr float kEarlyInputSeconds = 0.12f;
    // The one request kept for the arrival, if any.
    bool hasQueuedMove() const { return queued_ != engine::Vec2{}; }

    // Sent back by a blocking obstacle and not yet home again.
    bool isBouncing() const { return bouncing_; }

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;
    void ContactBegins(engine::SceneObject& other) override;

  private:
    engine::Sequence Greeting();
    engine::Sequence ComeBack();
    void PlayAnimation(std::string_view name, bool loop);
    void PublishMove(engine::Vec2 dir);
    void PlayDust();
    void FinishBounce();
    // A move the player asked for (a key or a swipe), as opposed to the turbo or the shield.
    void Ask(engine::Vec2 dir);
    void TakeQueuedMove();
    float SecondsToArrival() const;
    // What GoToNextTile does once its delay is over.
    void GoOnToNextTile();

    // Raised when a move is called off, so the pending go-to-next-tile steps of it stand down.
    uint32_t moveGeneration_ = 0;
    bool bouncing_ = false;
    engine::Handle<engine::SceneObject> dust_;
    engine::Vec2 queued_;
    double queuedAt_ = 0.0;
};

// The move direction among up, down, left and right nearest to `dir` (its larger component
// wins, vertical on a tie); (0, 0) for a vector too short to point anywhere.
engine::Vec2 SnapToAxis(engine::Vec2 dir);

}  // namespace player
