#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Events.h"
#include "host/engine/Engine.h"
#include "pickups/AbilityTypes.h"

namespace anim {
class Animator;
}
namespace progress {
class MainManager;
}
namespace spawn {
class SpawnManager;
}
namespace ui {
class WidgetManager;
}
namespace uikit {
class Image;
class Label;
}  // namespace uikit

namespace pickups {

// Holds the character's active ability and how many activations it has left, shows its effect
// and its panel, and ends it when the count runs out. Sits on the character's object.
class AbilityManager : public engine::ComponentOf<AbilityManager> {
  public:
    AbilityTypes activeAbility = AbilityTypes::None;
    // The panel's icon and count (scene).
    engine::Handle<uikit::Image> abilityImage;
    engine::Handle<uikit::Label> TMP;
    int32_t activationsLeft = 0;
    engine::Handle<anim::Animator> abilityStatAnimator;
    engine::Handle<ui::WidgetManager> widgetManager;
    // Effects shown around the character, set by the scene.
    engine::Handle<engine::SceneObject> magnet;
    engine::Handle<engine::SceneObject> shield;
    // The effect of the active ability, or none.
    engine::Handle<engine::SceneObject> abilityEffect;
    engine::Handle<spawn::SpawnManager> spawnManager;
    engine::Handle<progress::MainManager> mainManager;

    // Activates the ability of a pick-up: its type, its activations and its icon.
    void SetActiveAbility(AbilityTypes abilityType, int32_t activations, std::string_view sprite);
    void UseAbility() { activationsLeft -= 1; }
    void SetAbilityVisibility(bool status);
    void DisableAbility();
    // Ends the active ability and hides its panel: what the count running out does, and what a
    // resurrection does so no effect or count is left on screen for an ability that is gone.
    void EndAbility();

    void OnNewPhaseEvent(core::NewPhaseEvent& evt);

    // An effect's "appear" parameter as it was last told (its animator, when it has one, is told
    // the same): true brings the effect in, false takes it out of view.
    bool EffectAppears(const engine::SceneObject& effect) const;
    // The count as the panel's label was last given it.
    const std::string& shownCount() const { return shownText_; }

    void Handles(engine::HandleVisitor& map) override {
        map(magnet);
        map(shield);
        map(abilityEffect);
    }

  protected:
    void Created() override;
    void FirstFrame() override;
    void Frame() override;
    void Destroyed() override;

  private:
    bool magnetAppears_ = false;
    bool shieldAppears_ = false;
    int32_t shownCount_ = 0;
    bool countShown_ = false;
    std::string shownText_;
};

}  // namespace pickups
