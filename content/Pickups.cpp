// The stars and the ability pick-ups, and the ability effects shown around the character.
#include <string>
#include <string_view>

#include "content/Art.h"
#include "content/Character.h"
#include "content/Hazards.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "host/anim/Animator.h"
#include "host/anim/AnimatorDefinition.h"
#include "host/engine/Engine.h"
#include "pickups/Ability.h"
#include "pickups/MoveToPoint.h"
#include "pickups/Star.h"
#include "player/BaseMovement.h"
#include "spawn/Rotating.h"

namespace content {

namespace {

using engine::SceneObject;

// How fast a collected pick-up flies to the star counter.
constexpr float kFlightSpeed = 30.f;

SceneObject& MakeStar(engine::Engine& e, Templates& templates, std::string_view name,
                      const char* sprite) {
    SceneObject& t = e.CreateTemplate(std::string(name));
    t.AddComponent<Art>(sprite, kPickupOrder);
    t.AddComponent<engine::CircleShape>(kPickupRadius);
    t.AddComponent<pickups::Star>().coinSpped = kFlightSpeed;
    templates.Add(t);
    return t;
}

struct PickupKind {
    std::string_view name;
    pickups::AbilityTypes ability;
    const char* icon;
    int activations;
};

// How long each ability lasts: phases for double coins, magnet and star rain; hits for the
// shield; moves made by itself for turbo.
constexpr PickupKind kPickups[] = {
    {names::kShieldPickup, pickups::AbilityTypes::Shield, "ab_shield.svg", 2},
    {names::kDoubleCoinsPickup, pickups::AbilityTypes::DoubleCoins, "ab_double.svg", 8},
    {names::kMagnetPickup, pickups::AbilityTypes::Magnet, "ab_magnet.svg", 8},
    {names::kStarsRainPickup, pickups::AbilityTypes::StarsRain, "ab_rain.svg", 3},
    {names::kTurboPickup, pickups::AbilityTypes::Turbo, "ab_turbo.svg", 5},
};

void MakeAbilityPickup(engine::Engine& e, Templates& templates, const PickupKind& kind) {
    SceneObject& t = e.CreateTemplate(std::string(kind.name));
    t.AddComponent<Art>(kind.icon, kPickupOrder);
    t.AddComponent<engine::CircleShape>(kHazardRadius);
    auto& ability = t.AddComponent<pickups::Ability>();
    ability.abilityType = kind.ability;
    ability.activationsLeft = kind.activations;
    ability.sprite = kind.icon;
    // Taken, it flies to the counter and goes back to the pool there.
    auto& mover = t.AddComponent<player::BaseMovement>();
    mover.initialSpeed = mover.speed = kFlightSpeed;
    auto& flight = t.AddComponent<pickups::MoveToPoint>();
    flight.baseMovement = &mover;
    templates.Add(t);
}

}  // namespace

void BuildPickupTemplates(engine::Engine& e, Templates& templates) {
    MakeStar(e, templates, names::kStar, "coin.svg");
    // The star that group spawners lay in rows and beside hazards.
    MakeStar(e, templates, names::kStaticStar, "coin_gold.svg");
    for (const PickupKind& kind : kPickups) MakeAbilityPickup(e, templates, kind);
}

void AddPickupStock(core::PoolManager& pool, const Templates& templates) {
    pool.pool.push_back({kStarStock, templates.Find(names::kStar)});
    pool.pool.push_back({kStaticStarStock, templates.Find(names::kStaticStar)});
    for (const PickupKind& kind : kPickups)
        pool.pool.push_back({kPickupStock, templates.Find(kind.name)});
}

AbilityEffects AddAbilityEffects(engine::Engine& e, SceneObject& character) {
    // Each pops in while "appear" is true and shrinks out of view when it is lowered; the
    // object itself stays on.
    anim::PanelStyle pop;
    pop.motion = anim::PanelStyle::Motion::Pop;
    const auto appearing = anim::PanelAnimation(pop);
    AbilityEffects effects;
    effects.magnet = &e.CreateObject("MagnetEffect", &character);
    effects.magnet->AddComponent<Art>("fx_magnet.svg", kEffectOrder, kCharacterLayer);
    effects.magnet->AddComponent<anim::Animator>(appearing).PrepareTargets();
    // The field's dashes turn slowly around the character.
    effects.magnet->AddComponent<spawn::Rotating>().speed = 60.f;
    effects.magnet->SetActive(false);
    effects.shield = &e.CreateObject("ShieldEffect", &character);
    // A bubble over the whole figure, drawn in front of it (its middle is nearly clear), so it
    // reads at a glance on any ground while it protects.
    auto& bubble =
        effects.shield->AddComponent<Art>("fx_shield.svg", kCharacterOrder + 4, kCharacterLayer);
    bubble.SetSize({3.f, 3.f});
    effects.shield->localPosition = {0.f, 0.2f, 0.f};  // round the body and the leaves
    effects.shield->AddComponent<anim::Animator>(appearing).PrepareTargets();
    effects.shield->SetActive(false);
    return effects;
}

}  // namespace content
