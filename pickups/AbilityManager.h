#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Events.h"
#include "host/engine/Engine.h"
#include "pickups/AbilityTypes.h"

namespace progress {
class MainManager;
}
namespace spawn {
class SpawnManager;
}
namespace ui {
class WidgetManager;
}

namespace pickups {

// Holds the character's active ability and how many activations it has left, shows its effect
// and its panel, and ends it when the count runs out. Sits on the character's object.
class AbilityManager : public engine::ComponentOf<AbilityManager> {
  public:
    AbilityTypes activeAbility = AbilityTypes::None;
    // The panel's icon: the sprite name the image shows.
    std::string abilityImage;
    // The panel's count, as its label shows it.
    std::string TMP;
    int32_t activationsLeft = 0;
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

    void OnNewPhaseEvent(core::NewPhaseEvent& evt);

    // An effect's "appear" parameter, as its animation is told it: true brings the effect in,
    // false takes it out of view.
    bool EffectAppears(const engine::SceneObject& effect) const;

    void RemapReferences(engine::Remapper& map) override {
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
};

}  // namespace pickups
