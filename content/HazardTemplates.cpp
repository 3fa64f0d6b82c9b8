/*
 * Makes a set of bare templates with shapes and behaviours but no pictures: deadly hazards, a
 * blocking stone, a snare and the pick-ups. MakeHazardTemplates creates them through the engine
 * and returns a struct that merely points to them, and All flattens that struct into one list.
 */
#include "content/HazardTemplates.h"

#include "player/BaseMovement.h"
#include "spawn/Blocking.h"
#include "spawn/DeathDealer.h"
#include "spawn/Trap.h"

namespace content {
namespace {

constexpr float kHazardRadius = 0.4f;
constexpr float kPickupRadius = 0.35f;

engine::SceneObject& Deadly(engine::Engine& e, const char* name) {
    engine::SceneObject& t = e.CreateTemplate(name);
    t.AddComponent<engine::CircleShape>(kHazardRadius);
    t.AddComponent<spawn::DeathDealer>();
    return t;
}

// Has a shape but no DeathDealer, which is what sets it apart from a hazard.
engine::SceneObject& Pickup(engine::Engine& e, const char* name) {
    engine::SceneObject& t = e.CreateTemplate(name);
    t.AddComponent<engine::CircleShape>(kPickupRadius);
    return t;
}

}  // namespace

// The rain's star is added only if it differs from the plain one, so no template is listed twice:
// as built below, 6 + 5 abilities = 11 entries. Null fields are not filtered out.
std::vector<engine::SceneObject*> HazardTemplates::All() const {
    std::vector<engine::SceneObject*> all{thorns, spikes, walker, stone, snare, star};
    if (starsRain != star) all.push_back(starsRain);
    all.insert(all.end(), abilities.begin(), abilities.end());
    return all;
}

HazardTemplates MakeHazardTemplates(engine::Engine& e) {
    HazardTemplates h;
    h.thorns = &Deadly(e, "Thorns");
    h.spikes = &Deadly(e, "Spikes");
    // Moves by its mover; what steers it comes with the enemy behaviours.
    engine::SceneObject& walker = e.CreateTemplate("Walker");
    auto& mover = walker.AddComponent<player::BaseMovement>();
    mover.initialSpeed = mover.speed = 6.f;
    walker.AddComponent<engine::CircleShape>(kHazardRadius);
    walker.AddComponent<spawn::DeathDealer>();
    h.walker = &walker;

    engine::SceneObject& stone = e.CreateTemplate("Stone");
    stone.AddComponent<engine::BoxShape>(engine::Vec2{0.8f, 0.8f});
    stone.AddComponent<spawn::Blocking>();
    h.stone = &stone;

    engine::SceneObject& snare = e.CreateTemplate("Snare");
    snare.AddComponent<engine::CircleShape>(kHazardRadius);
    auto& trap = snare.AddComponent<spawn::Trap>();
    trap.healthPerTap = 25.f;
    engine::SceneObject& burst = e.CreateObject("Burst", &snare);
    burst.SetActive(false);
    trap.particles = &burst;
    h.snare = &snare;

    // Stars and pick-ups: their own behaviours come with the pick-up components.
    h.star = &Pickup(e, "Coin");
    // Shares the coin template, which is the case All checks for.
    h.starsRain = h.star;
    // The order here fixes the indices in abilities: Shield is 0, Turbo is 4.
    for (const char* name : {"Shield", "DoubleCoins", "Magnet", "CoinsRain", "Turbo"}) {
        h.abilities.push_back(&Pickup(e, name));
    }
    return h;
}

}  // namespace content
