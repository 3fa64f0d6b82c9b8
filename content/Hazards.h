#pragma once

#include <cstdint>
#include <string_view>

#include "host/engine/Color.h"

namespace core {
class PoolManager;
}
namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace content {

class Templates;

// Names of what the spawn director and the group spawners place. The stars and the ability
// pick-ups bear the names the character's contact rules look for.
namespace names {
// Stay where they are placed.
inline constexpr std::string_view kThorns = "Thorns";
inline constexpr std::string_view kMushroom = "Mushroom";
inline constexpr std::string_view kStone = "Stone";
inline constexpr std::string_view kSnare = "Snare";
inline constexpr std::string_view kBush = "Bush";
inline constexpr std::string_view kBurr = "Burr";
inline constexpr std::string_view kClaw = "Claw";
// Dropped in the character's way while it moves.
inline constexpr std::string_view kSpikes = "Spikes";
inline constexpr std::string_view kWorm = "Worm";
// Move after being placed.
inline constexpr std::string_view kWalker = "Walker";
inline constexpr std::string_view kArrow = "Arrow";
inline constexpr std::string_view kWasp = "Wasp";
inline constexpr std::string_view kSpider = "Spider";
// Group spawners.
inline constexpr std::string_view kThornHedge = "ThornHedge";
inline constexpr std::string_view kStarTrail = "StarTrail";
inline constexpr std::string_view kBaitedThorns = "BaitedThorns";
inline constexpr std::string_view kToadstoolPatch = "ToadstoolPatch";
// The burst left by a hazard that meets the shield (a plain copy, not pooled).
inline constexpr std::string_view kHazardBurst = "HazardBurst";
// Stars and ability pick-ups.
inline constexpr std::string_view kStar = "Coin";
inline constexpr std::string_view kStaticStar = "StaticCoin";
inline constexpr std::string_view kShieldPickup = "Shield";
inline constexpr std::string_view kDoubleCoinsPickup = "DoubleCoins";
inline constexpr std::string_view kMagnetPickup = "Magnet";
inline constexpr std::string_view kStarsRainPickup = "CoinsRain";
inline constexpr std::string_view kTurboPickup = "Turbo";
}  // namespace names

// Shapes and drawing orders of what is placed on the tiles. The character's circle is 0.35.
inline constexpr float kHazardRadius = 0.45f;
inline constexpr float kPickupRadius = 0.4f;
inline constexpr int kHazardOrder = 0;
inline constexpr int kPickupOrder = 1;
inline constexpr int kEffectOrder = 2;
// The rim every deadly picture wears and nothing else does: near black, which stands out from
// every tile and from the pick-ups' bright rims in any colour vision.
inline constexpr engine::Color kHazardRimColor = engine::Color::Hex(0x17110d);
inline constexpr float kHazardRimWidth = 0.12f;

// Every side of a tile that holds a hazard is deadly or blocked; a side left free is safe, and a
// character standing on a tile's centre is never reached: hazards that move stop or circle at
// least this far from the centre.
inline constexpr float kClosestApproach = 0.98f;

// Stock of each placed template. Handed out in turn, so a template's stock must exceed what can
// be handed out of it while one of its instances is still in play. An instance lives at most
// through one arrival fill and the instant steps of two moves (an instant hazard: from the move
// that drops it to the arrival after next), that is up to ten points (four sides, four corners
// and two instant drops), and a group spawner puts up to three objects on a point: 30 at most of
// the templates that groups place, ten of the others. Each stock leaves room to spare.
inline constexpr std::int32_t kThornsStock = 40;
inline constexpr std::int32_t kStaticStarStock = 40;
inline constexpr std::int32_t kStarStock = 24;
inline constexpr std::int32_t kHazardStock = 24;
inline constexpr std::int32_t kGroupStock = 12;
// Bursts of broken hazards, handed out in turn: one lasts a second, a shield breaks few at once.
inline constexpr std::int32_t kBurstStock = 4;
inline constexpr std::int32_t kPickupStock = 4;

// Builders; TemplatesFor calls them, the pick-ups first (the hazards' groups place stars).
void BuildPickupTemplates(engine::Engine& engine, Templates& templates);
void BuildHazardTemplates(engine::Engine& engine, Templates& templates);

// The hazards' and the pick-ups' part of the pool's stock.
void AddHazardStock(core::PoolManager& pool, const Templates& templates);
void AddPickupStock(core::PoolManager& pool, const Templates& templates);

// The ability effects shown around the character: made as inactive children of its object.
struct AbilityEffects {
    engine::SceneObject* magnet = nullptr;
    engine::SceneObject* shield = nullptr;
};
AbilityEffects AddAbilityEffects(engine::Engine& engine, engine::SceneObject& character);

}  // namespace content
