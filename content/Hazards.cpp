// The hazards: what stays, what is dropped in the way, what walks, flies or circles, and the
// group spawners that place several objects on one point.
#include "content/Hazards.h"

#include <string>
#include <string_view>
#include <vector>

#include "content/Art.h"
#include "content/Spawning.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "host/anim/AnimationClip.h"
#include "host/anim/Skeleton.h"
#include "host/anim/SkeletonData.h"
#include "host/engine/Engine.h"
#include "host/render/OutlineView.h"
#include "host/render/ParticleEmitter.h"
#include "player/BaseMovement.h"
#include "spawn/Blocking.h"
#include "spawn/Bush.h"
#include "spawn/CircularEnemy.h"
#include "spawn/Claw.h"
#include "spawn/DeathDealer.h"
#include "spawn/EffectLifetime.h"
#include "spawn/Enemy.h"
#include "spawn/EnemyDestroy.h"
#include "spawn/IntervalSpawner.h"
#include "spawn/MoveToPlayer.h"
#include "spawn/MovingEnemy.h"
#include "spawn/PositionAligner.h"
#include "spawn/RotateToCenter.h"
#include "spawn/Rotating.h"
#include "spawn/SetRandomSprite.h"
#include "spawn/SideDetection.h"
#include "spawn/SpawnFewOnLine.h"
#include "spawn/SpriteChanger.h"
#include "spawn/StaticEnemy.h"
#include "spawn/Trap.h"
#include "spawn/TrapObject.h"
#include "spawn/Worm.h"

namespace content {

namespace {

using engine::SceneObject;

SceneObject& Make(engine::Engine& e, Templates& templates, std::string_view name) {
    SceneObject& t = e.CreateTemplate(std::string(name));
    templates.Add(t);
    return t;
}

// What kills: touched without the shield, the character dies. `breaks` adds the hazard's
// reaction to the shield: it bursts and leaves. Its pictures get the dark rim that nothing
// harmless wears, so what kills never reads by its colour alone.
void Deadly(SceneObject& t, const Templates& templates, bool breaks = true) {
    auto& rim = t.AddComponent<render::OutlineView>();
    std::vector<render::SpriteView*> pictures;
    t.GetComponents(pictures);
    for (render::SpriteView* p : pictures) rim.sources.push_back(p);
    rim.color = kHazardRimColor;
    rim.width = kHazardRimWidth;
    t.AddComponent<spawn::Enemy>();
    t.AddComponent<spawn::DeathDealer>();
    if (breaks)
        t.AddComponent<spawn::EnemyDestroy>().particles = templates.Find(names::kHazardBurst);
}

SceneObject* Find(const Templates& templates, std::string_view name) {
    return templates.Find(name);
}

// Pushes a placed object out from the tile's centre along its side before anything else on
// the template reads its position.
void Aligned(SceneObject& t, float distance, bool isInstant = false) {
    auto& a = t.AddComponent<spawn::PositionAligner>();
    a.distance = distance;
    a.isInstant = isInstant;
}

// ---- figures: the skeletons of the hazards that animate ----

using anim::Ease;
using anim::Property;

// Claws: one skin per look, drawn on the figure itself; they spring out of the ground.
std::shared_ptr<anim::SkeletonData> ClawFigure() {
    auto figure = std::make_shared<anim::SkeletonData>();
    for (const char* look : {"claw_bark.svg", "claw_moss.svg", "claw_stone.svg"})
        figure->AddSkin(look, {{anim::parts::kFigure, look, {}}});
    anim::Clip appear;
    anim::motion::Emerge(appear, 1.f, 0.35f);
    figure->AddAnimation("appear", std::move(appear));
    ReadSkinDrawings(*figure);
    return figure;
}

// A snare lies still, open; stepped on, its jaws snap shut with a jolt.
std::shared_ptr<anim::SkeletonData> SnareFigure() {
    auto figure = std::make_shared<anim::SkeletonData>();
    anim::Clip idle;
    idle.Set(Property::Scale, 1.f);
    figure->AddAnimation("idle", std::move(idle));
    anim::Clip shut;
    shut.Keys(Property::ScaleY,
              {{0, 1}, {0.08f, 0.55f, Ease::OutQuad}, {0.3f, 0.7f, Ease::OutBack}});
    shut.Keys(Property::ScaleX,
              {{0, 1}, {0.08f, 1.12f, Ease::OutQuad}, {0.3f, 1.05f, Ease::OutBack}});
    figure->AddAnimation("appear", std::move(shut));
    return figure;
}

// Walkers waddle as they come.
std::shared_ptr<anim::SkeletonData> WalkerFigure() {
    auto figure = std::make_shared<anim::SkeletonData>();
    anim::Clip move;
    move.Keys(Property::Rotation,
              {{0, -8}, {0.15f, 8, Ease::InOutSine}, {0.3f, -8, Ease::InOutSine}});
    move.Keys(Property::ScaleY, {{0, 1},
                                 {0.075f, 0.92f, Ease::InOutSine},
                                 {0.15f, 1, Ease::InOutSine},
                                 {0.225f, 0.92f, Ease::InOutSine},
                                 {0.3f, 1, Ease::InOutSine}});
    figure->AddAnimation("move", std::move(move));
    return figure;
}

// ---- hazards that stay ----

void MakeThorns(engine::Engine& e, Templates& templates) {
    SceneObject& t = Make(e, templates, names::kThorns);
    t.AddComponent<Art>("thorns_a.svg", kHazardOrder);
    t.AddComponent<engine::CircleShape>(kHazardRadius);
    t.AddComponent<spawn::SetRandomSprite>().sprites = {"thorns_a.svg", "thorns_b.svg",
                                                        "thorns_c.svg"};
    // The bramble leans away from the road: mirrored on the left and underneath.
    auto& sides = t.AddComponent<spawn::SideDetection>();
    sides.directions.leftX = true;
    sides.directions.downY = true;
    Deadly(t, templates);
}

void MakeMushroom(engine::Engine& e, Templates& templates) {
    SceneObject& t = Make(e, templates, names::kMushroom);
    t.AddComponent<Art>("mushroom_a.svg", kHazardOrder);
    t.AddComponent<engine::CircleShape>(kHazardRadius);
    t.AddComponent<spawn::SetRandomSprite>().sprites = {"mushroom_a.svg", "mushroom_b.svg"};
    Deadly(t, templates);
}

void MakeStone(engine::Engine& e, Templates& templates) {
    // Not deadly: it sends the character back to the tile it was leaving.
    SceneObject& t = Make(e, templates, names::kStone);
    t.AddComponent<Art>("stone_a.svg", kHazardOrder);
    t.AddComponent<engine::BoxShape>(engine::Vec2{0.9f, 0.9f});
    t.AddComponent<spawn::SetRandomSprite>().sprites = {"stone_a.svg", "stone_b.svg"};
    t.AddComponent<spawn::Blocking>();
}

void MakeSnare(engine::Engine& e, Templates& templates) {
    // Not deadly: it holds the character until tapped free.
    SceneObject& t = Make(e, templates, names::kSnare);
    t.AddComponent<Art>("snare.svg", kHazardOrder);
    t.AddComponent<engine::CircleShape>(kHazardRadius);
    t.AddComponent<anim::Skeleton>(SnareFigure());
    t.AddComponent<spawn::TrapObject>();
    auto& trap = t.AddComponent<spawn::Trap>();
    trap.healthPerTap = kSnareHealthPerTap;
    SceneObject& burst = e.CreateObject("SnareBurst", &t);
    auto& sparks = burst.AddComponent<render::ParticleEmitter>();
    sparks.burstWhenEnabled = true;
    sparks.burst.count = 16;
    sparks.burst.colorStart = render::Color::Hex(0xd9d4cc);
    sparks.burst.colorEnd = render::Color::Hex(0x6b5a4a, 0.f);
    burst.SetActive(false);
    trap.particles = &burst;
}

void MakeBush(engine::Engine& e, Templates& templates) {
    // The object itself is only the tripwire across the road, one unit beyond the point; the
    // bush crouches on the tile's corner beside it and leaps at whoever trips it.
    SceneObject& t = Make(e, templates, names::kBush);
    Aligned(t, 1.f);
    t.AddComponent<engine::CircleShape>(0.6f);
    auto& bush = t.AddComponent<spawn::Bush>();
    bush.speed = 40.f;
    SceneObject& leaper = e.CreateObject("BushLeaper", &t);
    leaper.AddComponent<Art>("bush.svg", kHazardOrder + 1);
    leaper.AddComponent<engine::CircleShape>(kHazardRadius);
    // Not broken by the shield: the leaper is part of the bush, which the fill gives back whole.
    Deadly(leaper, templates, false);
    bush.bush = &leaper;
}

void MakeBurr(engine::Engine& e, Templates& templates) {
    SceneObject& t = Make(e, templates, names::kBurr);
    t.AddComponent<Art>("burr.svg", kHazardOrder);
    t.AddComponent<engine::CircleShape>(0.42f);
    t.AddComponent<spawn::Rotating>().speed = 200.f;
    Deadly(t, templates);
}

void MakeClaw(engine::Engine& e, Templates& templates) {
    SceneObject& t = Make(e, templates, names::kClaw);
    t.AddComponent<Art>("claw_bark.svg", kHazardOrder);
    t.AddComponent<engine::CircleShape>(kHazardRadius);
    t.AddComponent<anim::Skeleton>(ClawFigure());
    t.AddComponent<spawn::Claw>();
    Deadly(t, templates);
}

// ---- dropped in the way ----

void MakeSpikes(engine::Engine& e, Templates& templates) {
    SceneObject& t = Make(e, templates, names::kSpikes);
    t.AddComponent<Art>("spikes.svg", kHazardOrder);
    t.AddComponent<engine::CircleShape>(kHazardRadius);
    Deadly(t, templates);
}

void MakeWorm(engine::Engine& e, Templates& templates) {
    // Comes up beyond the point and pokes in towards the tile's centre, ending nearer to it
    // than the point (1.2 units) but still clear of a character standing there.
    SceneObject& t = Make(e, templates, names::kWorm);
    t.AddComponent<Art>("worm_up.svg", kHazardOrder);
    t.AddComponent<engine::CircleShape>(0.4f);
    Aligned(t, 1.7f, true);
    t.AddComponent<spawn::Worm>();
    auto& look = t.AddComponent<spawn::SpriteChanger>();
    look.isInstant = true;
    look.left = "worm_left.svg";
    look.right = "worm_right.svg";
    look.up = "worm_up.svg";
    look.down = "worm_down.svg";
    Deadly(t, templates);
}

// ---- move ----

SceneObject& MakeMover(engine::Engine& e, Templates& templates, std::string_view name,
                       const char* sprite, float speed, float startOut, float stopAt,
                       bool hurriedByScore, int layer = kStandingLayer) {
    SceneObject& t = Make(e, templates, name);
    t.AddComponent<Art>(sprite, kHazardOrder, layer);
    t.AddComponent<engine::CircleShape>(0.4f);
    // The mover first: its hand-out gives back its speed before anything sets one.
    auto& mover = t.AddComponent<player::BaseMovement>();
    mover.initialSpeed = mover.speed = speed;
    // Starts beyond the tile and comes in along its side.
    Aligned(t, startOut);
    if (hurriedByScore) t.AddComponent<spawn::MovingEnemy>();
    t.AddComponent<spawn::MoveToPlayer>().distanceFromCenterToStop = stopAt;
    t.AddComponent<spawn::RotateToCenter>();
    Deadly(t, templates);
    return t;
}

void MakeWasp(engine::Engine& e, Templates& templates) {
    // Circles the tile through every exit: leave when it has passed.
    SceneObject& t = Make(e, templates, names::kWasp);
    t.AddComponent<Art>("wasp.svg", kHazardOrder, kFlyingLayer);
    t.AddComponent<engine::CircleShape>(0.4f);
    auto& c = t.AddComponent<spawn::CircularEnemy>();
    c.radius = 1.5f;
    c.speed = 2.2f;
    Deadly(t, templates);
}

void MakeSpider(engine::Engine& e, Templates& templates) {
    // Swings out wide and spirals in until it circles just clear of the centre.
    SceneObject& t = Make(e, templates, names::kSpider);
    t.AddComponent<Art>("spider.svg", kHazardOrder, kFlyingLayer);
    t.AddComponent<engine::CircleShape>(0.4f);
    auto& c = t.AddComponent<spawn::CircularEnemy>();
    c.radius = 3.f;
    c.speed = 1.5f;
    c.moveToPlayer = true;
    c.moveToPlayerSpeed = 0.9f;
    Deadly(t, templates);
}

// ---- group spawners (nothing to see of their own) ----

void MakeRow(engine::Engine& e, Templates& templates, std::string_view name, SceneObject* item,
             float startOut, int count, float spacing, float noise) {
    SceneObject& t = Make(e, templates, name);
    Aligned(t, startOut);
    auto& row = t.AddComponent<spawn::IntervalSpawner>();
    row.objectsToSpawn = {item};
    row.objectsCount = count;
    row.distanceBetweenObjects = spacing;
    row.noise = noise;
}

void MakeBaitedThorns(engine::Engine& e, Templates& templates) {
    // A star and a bramble on the same side, one behind the other, in either order.
    SceneObject& t = Make(e, templates, names::kBaitedThorns);
    auto& pair = t.AddComponent<spawn::StaticEnemy>();
    pair.staticEnemy = {Find(templates, names::kThorns)};
    pair.collectableItem = {Find(templates, names::kStaticStar)};
    pair.frontPosDistance = 0.f;
    pair.backPosDistance = -1.4f;
}

void MakeToadstoolPatch(engine::Engine& e, Templates& templates) {
    SceneObject& t = Make(e, templates, names::kToadstoolPatch);
    auto& line = t.AddComponent<spawn::SpawnFewOnLine>();
    line.frontObj = {Find(templates, names::kMushroom)};
    line.backObj = {Find(templates, names::kThorns)};
    line.frontDistanceFromCenter = 1.5f;
    line.backDistanceFromCenter = 2.8f;
}

void MakeHazardBurst(engine::Engine& e, Templates& templates) {
    SceneObject& t = Make(e, templates, names::kHazardBurst);
    auto& sparks = t.AddComponent<render::ParticleEmitter>();
    sparks.burstWhenEnabled = true;
    sparks.SetSprite("burst.svg");
    sparks.sortingOrder = kEffectOrder;
    sparks.sortingLayer = kFlyingLayer;
    sparks.burst.count = 18;
    sparks.burst.speedMin = 2.f;
    sparks.burst.speedMax = 5.f;
    sparks.burst.sizeStart = 0.3f;
    t.AddComponent<spawn::EffectLifetime>().seconds = 1.f;
}

}  // namespace

void BuildHazardTemplates(engine::Engine& e, Templates& templates) {
    MakeHazardBurst(e, templates);
    MakeThorns(e, templates);
    MakeMushroom(e, templates);
    MakeStone(e, templates);
    MakeSnare(e, templates);
    MakeBush(e, templates);
    MakeBurr(e, templates);
    MakeClaw(e, templates);
    MakeSpikes(e, templates);
    MakeWorm(e, templates);
    MakeMover(e, templates, names::kWalker, "beetle.svg", 6.f, 4.f, 1.2f, true)
        .AddComponent<anim::Skeleton>(WalkerFigure());
    // Arrows fly in faster from further out and are not hurried by the score.
    MakeMover(e, templates, names::kArrow, "arrow.svg", 11.f, 8.f, 1.3f, false, kFlyingLayer);
    MakeWasp(e, templates);
    MakeSpider(e, templates);
    // A hedge of three brambles along a side, from the tile's edge in to the point.
    MakeRow(e, templates, names::kThornHedge, Find(templates, names::kThorns), 1.8f, 3, 0.9f,
            0.15f);
    // Three stars leading out through a side: a side worth taking.
    MakeRow(e, templates, names::kStarTrail, Find(templates, names::kStaticStar), 2.4f, 3, 1.2f,
            0.1f);
    MakeBaitedThorns(e, templates);
    MakeToadstoolPatch(e, templates);
}

void AddHazardStock(core::PoolManager& pool, const Templates& templates) {
    auto add = [&](std::string_view name, std::int32_t count) {
        pool.pool.push_back({count, templates.Find(name)});
    };
    add(names::kThorns, kThornsStock);
    for (std::string_view h : {names::kMushroom, names::kStone, names::kSnare, names::kBush,
                               names::kBurr, names::kClaw, names::kSpikes, names::kWorm,
                               names::kWalker, names::kArrow, names::kWasp, names::kSpider})
        add(h, kHazardStock);
    for (std::string_view g :
         {names::kThornHedge, names::kStarTrail, names::kBaitedThorns, names::kToadstoolPatch})
        add(g, kGroupStock);
    add(names::kHazardBurst, kBurstStock);
}

}  // namespace content
