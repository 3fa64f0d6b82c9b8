#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/IPooledObject.h"
#include "host/anim/Animator.h"
#include "host/anim/Skeleton.h"
#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/Math.h"
#include "host/engine/Sequence.h"
#include "host/engine/Shapes.h"
#include "host/render/ParticleEmitter.h"

namespace player {
class BaseMovement;
class Player;
}  // namespace player
namespace spawn {
class SpawnManager;
}
namespace ui {
class AudioManager;
class DialogManager;
}  // namespace ui

namespace progress {

class AnimalDialog;
class GoalManager;

// The current goal's animal, caged in brambles on a side of a tile. A tap on anything that
// can be touched frees it: the brambles fall away, it greets the player, runs off, and leaves
// the goal's diamond where it stood.
class EnchantedAnimal : public engine::ComponentOf<EnchantedAnimal>, public core::IPooledObject {
  public:
    static constexpr float kRunDistance = 20.f;

    engine::Handle<anim::Skeleton> skeleton;
    engine::Handle<render::ParticleEmitter> particles;
    // The brambles around it; "open" lets them fall away (content).
    engine::Handle<anim::Animator> cage;
    engine::Handle<anim::Animator> goalBarAnimator;  // declared; unused
    // The pick-up left behind, from the pool (content).
    engine::Handle<engine::SceneObject> animalDiamond;
    // Each animal's figure by its skin; the goal's skin picks one (content). Without an entry
    // the figure is only reskinned.
    std::unordered_map<std::string, std::shared_ptr<const anim::SkeletonData>> figures;
    bool isResqued = false;

    void OnObjectSpawn() override;
    void ResqueAnimal();
    // A tap at this point frees the animal (it lands on something on the tiles).
    bool HitsCollider(engine::Vec2 screenPx);
    // The greeting: the animal's own pack when there is one, else the shared one.
    std::string DialogName() const;

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void Frame() override;
    void Disabled() override;

  private:
    engine::Sequence Rescue();

    engine::Handle<AnimalDialog> dialog;  // found at creation; not used further
    engine::Handle<GoalManager> goalManager;
    engine::Handle<spawn::SpawnManager> spawnManager;
    engine::Handle<ui::DialogManager> dialogManager;
    engine::Handle<ui::AudioManager> audioManager;
    engine::Handle<player::Player> player;
    engine::Handle<player::BaseMovement> baseMovement;
    std::string skin_;
    bool placed_ = false;      // handed out by the pool and not given back since
    bool holdsInput_ = false;  // closed the character's input for the greeting
    std::int32_t reward_ = 0;
    std::vector<engine::Shape*> hits_;
};

}  // namespace progress
