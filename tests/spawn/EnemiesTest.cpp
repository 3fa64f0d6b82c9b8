/*
 * Checks how each hazard moves, appears and reacts, on a small bench instead of the full game. A
 * test builds a template, spawns a copy at a place around the centre, which is the origin, and
 * advances the bench in steps of 0.02 seconds. The place matters: its side decides the direction,
 * the starting angle or the hiding spot. Several tests return a copy to the pool and spawn it
 * again, to see which state is reset and which is kept.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "host/anim/Skeleton.h"
#include "host/anim/SkeletonData.h"
#include "host/engine/Log.h"
#include "player/BaseMovement.h"
#include "spawn/Bush.h"
#include "spawn/CircularEnemy.h"
#include "spawn/Claw.h"
#include "spawn/MoveToPlayer.h"
#include "spawn/TrapObject.h"
#include "tests/support/HazardBench.h"

using engine::SceneObject;
using engine::Vec2;
using hazardtest::HazardBench;

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// A template that walks at 6 units a second, or 0.12 a step, and stops `stopAt` units from the
// centre.
SceneObject& Walker(HazardBench& b, const std::string& name, float stopAt) {
    SceneObject& t = b.Template(name);
    t.AddComponent<engine::CircleShape>(0.4f);
    auto& mover = t.AddComponent<player::BaseMovement>();
    mover.initialSpeed = mover.speed = 6.f;
    t.AddComponent<spawn::MoveToPlayer>().distanceFromCenterToStop = stopAt;
    return t;
}

// A template that circles the centre at `speed` radians a second. With a `count` of 1 the pool
// hands the same copy out again, which the tests of reused state rely on.
SceneObject& Circler(HazardBench& b, float radius, float speed, int count = 4) {
    SceneObject& t = b.Template("Wasp", count);
    auto& c = t.AddComponent<spawn::CircularEnemy>();
    c.radius = radius;
    c.speed = speed;
    return t;
}
}  // namespace

TEST(MoveToPlayer, WalksInAlongItsSideAndStopsShortOfTheCentre) {
    HazardBench b;
    SceneObject& t = Walker(b, "Beetle", 1.2f);
    SceneObject& o = b.Spawn(t, {5.5f, 0.f});
    // The target is set at the spawn: the side's direction times the stopping distance, so (5.5,
    // 0) with 1.2 gives (1.2, 0).
    EXPECT_EQ(o.GetComponent<player::BaseMovement>()->desiredPosition, Vec2(1.2f, 0.f));
    b.Steps(40);  // 0.8 s at 6 units a second covers the 4.3 units
    EXPECT_EQ(o.position().xy(), Vec2(1.2f, 0.f));
    // Ten more steps show that the walker rests on its target and neither drifts nor overshoots.
    b.Steps(10);
    EXPECT_EQ(o.position().xy(), Vec2(1.2f, 0.f));
}

TEST(MoveToPlayer, StopsWhereItTouchesTheCharacter) {
    HazardBench b;
    SceneObject& t = Walker(b, "Beetle", 0.f);
    SceneObject& o = b.Spawn(t, {0.f, -5.f});
    SceneObject& hero = b.Character({0.f, -2.f});
    // With a stopping distance of 0 the target is the centre. Forty steps could carry the beetle
    // 4.8 units, from -5 to -0.2 and past the character at -2, so only the contact can hold it
    // back.
    b.Steps(40);
    const Vec2 stopped = o.position().xy();
    EXPECT_LE(engine::Distance(stopped, hero.position().xy()), 0.75f + 0.13f);
    EXPECT_LT(stopped.y, -2.f);
    // The stop is made by moving the target to where the walker stands; with the old target it
    // would walk on.
    EXPECT_EQ(o.GetComponent<player::BaseMovement>()->desiredPosition, stopped);
}

TEST(MoveToPlayer, AnArrowWritesItsTargetToTheLog) {
    HazardBench b;
    SceneObject& arrow = Walker(b, "Arrow", 1.f);
    SceneObject& beetle = Walker(b, "Beetle", 1.f);
    // Done before the capture opens, so nothing logged while stocking can spoil the check for an
    // empty log.
    b.Stock();
    engine::LogCapture log;
    // The two templates differ only in their name, so it is the name that decides whether the
    // target is logged. From (0, 6) the arrow's target is (0, 1).
    b.Spawn(beetle, {0.f, 6.f});
    EXPECT_TRUE(log.text().empty());
    b.Spawn(arrow, {0.f, 6.f});
    EXPECT_TRUE(log.Contains("Arrow")) << log.text();
    EXPECT_TRUE(log.Contains("1.0")) << log.text();
}

struct StartCase {
    const char* name;
    Vec2 at;
    // In radians, counter-clockwise from the right. The range runs from 0 upwards, so the down
    // side is 3π/2 and not -π/2.
    float angle;
};

class CircleStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(CircleStart, StartsAtTheAngleOfItsSideWhereItStands) {
    HazardBench b;
    // The radius equals the spawn distance of 1.5 in every case; otherwise the first step would
    // pull the copy onto its circle.
    SceneObject& t = Circler(b, 1.5f, 2.f);
    SceneObject& o = b.Spawn(t, GetParam().at);
    EXPECT_NEAR(o.GetComponent<spawn::CircularEnemy>()->angle, GetParam().angle, 1e-6f);
    b.Steps(1);
    // The first step heads for its own spot, so it does not jump.
    EXPECT_EQ(o.position().xy(), GetParam().at);
    // Another 0.6 seconds at 2 radians a second turn it by 1.2 radians, and it must still be on
    // the circle.
    b.Steps(30);
    EXPECT_NEAR(engine::Distance(o.position().xy(), {0.f, 0.f}), 1.5f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, CircleStart,
                         ::testing::Values(StartCase{"Right", {1.5f, 0.f}, 0.f},
                                           StartCase{"Up", {0.f, 1.5f}, kPi / 2.f},
                                           StartCase{"Left", {-1.5f, 0.f}, kPi},
                                           StartCase{"Down", {0.f, -1.5f}, 3.f * kPi / 2.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CircularEnemy, CirclesCounterClockwiseAndOffTheAxesKeepsItsLastAngle) {
    HazardBench b;
    SceneObject& t = Circler(b, 1.5f, kPi / 2.f, 1);  // a quarter turn a second
    SceneObject& o = b.Spawn(t, {1.5f, 0.f});
    // Fifty steps are one second, a quarter turn from (1.5, 0) to (0, 1.5). The position may trail
    // the angle by a step, about 0.05 units here, so its tolerance is wider than the angle's.
    b.Steps(50);
    EXPECT_NEAR(o.position().x, 0.f, 0.1f);
    EXPECT_NEAR(o.position().y, 1.5f, 0.1f);
    const float angle = o.GetComponent<spawn::CircularEnemy>()->angle;
    EXPECT_NEAR(angle, kPi / 2.f, 1e-3f);
    b.pool.DestroySpawned(o);
    // On a corner no side gives a starting angle, so the reused copy goes on with the angle from
    // its last use.
    SceneObject& again = b.Spawn(t, {1.5f, 1.5f});  // a corner: on no side
    ASSERT_EQ(&again, &o);
    EXPECT_EQ(again.GetComponent<spawn::CircularEnemy>()->angle, angle);
}

TEST(CircularEnemy, ASpiralClosesInForAboutTwoSecondsThenKeepsItsRadiusAndStartsAfreshNextTime) {
    HazardBench b;
    SceneObject& t = Circler(b, 3.f, 1.f, 1);
    t.GetComponent<spawn::CircularEnemy>()->moveToPlayer = true;
    t.GetComponent<spawn::CircularEnemy>()->moveToPlayerSpeed = 1.f;
    // The spawn distance is 1.5 but the radius starts at the template's 3: the place sets only the
    // angle.
    SceneObject& o = b.Spawn(t, {0.f, -1.5f});
    auto* spiral = o.GetComponent<spawn::CircularEnemy>();
    // Closing in by 1 unit a second, the radius is about 1.2 after 1.8 seconds. At 2.1 seconds it
    // would be 0.9, but it stops at the first step below 1, and as a step takes off 0.02 it stays
    // above 0.97.
    b.Steps(90);  // 1.8 s
    EXPECT_GT(spiral->radius, 1.f);
    b.Steps(15);  // 2.1 s
    EXPECT_LT(spiral->radius, 1.f);
    EXPECT_GT(spiral->radius, 0.97f);
    const float kept = spiral->radius;
    b.Steps(100);
    EXPECT_EQ(spiral->radius, kept);
    EXPECT_NEAR(engine::Distance(o.position().xy(), {0.f, 0.f}), kept, 0.05f);
    // The template has one copy, so `spiral` still points to the component in use after the next
    // spawn.
    b.pool.DestroySpawned(o);
    b.Spawn(t, {0.f, -1.5f});
    EXPECT_EQ(spiral->radius, 3.f) << "a pooled spiral starts from the template's radius";
}

namespace {
SceneObject& BushTemplate(HazardBench& b) {
    SceneObject& t = b.Template("Bush");
    t.AddComponent<engine::CircleShape>(0.6f);
    auto& bush = t.AddComponent<spawn::Bush>();
    bush.speed = 40.f;
    SceneObject& leaper = b.e.CreateObject("BushLeaper", &t);
    leaper.AddComponent<engine::CircleShape>(0.4f);
    // This reference names the template's own child. Each spawned copy has to point to its own
    // child instead, or all bushes would move the same leaper.
    bush.bush = &leaper;
    return t;
}
}  // namespace

TEST(Bush, HidesBesideTheRoadOneUnitInAndOneAndAHalfToTheSide) {
    HazardBench b;
    SceneObject& t = BushTemplate(b);
    const std::pair<Vec2, Vec2> cases[] = {
        {{0.f, 1.5f}, {1.5f, 0.5f}},     // up side: in is down, aside is right
        {{0.f, -1.5f}, {-1.5f, -0.5f}},  // down side: in is up, aside is left
        {{2.5f, 0.f}, {1.5f, 1.5f}},     // right side: aside is up
        {{-2.5f, 0.f}, {-1.5f, 1.5f}},   // left side: aside is up
    };
    for (const auto& [at, hidden] : cases) {
        SceneObject& o = b.Spawn(t, at);
        const auto* bush = o.GetComponent<spawn::Bush>();
        ASSERT_NE(bush->bush.Get(), nullptr);
        EXPECT_EQ(bush->bush->parent(), &o) << "its own child, not the template's";
        EXPECT_EQ(bush->bush->position().xy(), hidden) << at.x << ", " << at.y;
        // The target equals the hiding spot and `canMove` is off, so the leaper rests until
        // something touches the bush.
        EXPECT_EQ(bush->desiredPosition, hidden);
        EXPECT_FALSE(bush->canMove);
    }
}

TEST(Bush, LeapsToWhereTheCharacterTouchedItAndStaysThere) {
    HazardBench b;
    SceneObject& t = BushTemplate(b);
    SceneObject& o = b.Spawn(t, {0.f, 2.5f});
    auto* bush = o.GetComponent<spawn::Bush>();
    SceneObject& hero = b.Character({0.f, -3.f});
    // The character is far below the bush at first, which shows that time alone does not start the
    // leap.
    b.Steps(2);
    EXPECT_FALSE(bush->canMove) << "nothing touched it yet";
    hero.SetPosition({0.2f, 1.7f, 0.f});
    b.Steps(1);
    EXPECT_TRUE(bush->canMove);
    EXPECT_EQ(bush->desiredPosition, Vec2(0.2f, 1.7f));
    hero.SetPosition({0.f, -3.f, 0.f});  // the character runs on; the leap does not follow
    // From (1.5, 0.5 + 1) the leap covers about 1.3 units; at 40 units a second, 0.8 a step, ten
    // steps are ample. On arrival `canMove` goes off again.
    b.Steps(10);
    EXPECT_EQ(bush->bush->position().xy(), Vec2(0.2f, 1.7f));
    EXPECT_FALSE(bush->canMove);
}

TEST(Bush, ACharacterRunningPastIsCaughtByTheLeap) {
    // The game's pace: the character crosses a tile at 16 units a second.
    HazardBench b;
    SceneObject& t = BushTemplate(b);
    SceneObject& o = b.Spawn(t, {0.f, 2.5f});
    SceneObject& hero = b.Character({0.f, 0.f});
    auto& mover = hero.AddComponent<player::BaseMovement>();
    mover.speed = 16.f;
    mover.desiredPosition = {0.f, 4.f};
    SceneObject& leaper = *o.GetComponent<spawn::Bush>()->bush;
    bool caught = false;
    // The character moves 0.32 units a step and the leaper 0.8. Their contact may last only a few
    // steps, so it is looked for after each one; twenty steps are enough for the whole 4 units.
    for (int i = 0; i < 20 && !caught; ++i) {
        b.Steps(1);
        caught = b.e.contacts().Touching(hero, leaper);
    }
    EXPECT_TRUE(caught);
}

namespace {
// Builds a bare figure: one part for each skin, and for each animation a clip that grows from
// nothing to full size in 0.3 seconds. With an empty skin list it has animations only.
std::shared_ptr<anim::SkeletonData> Figure(std::initializer_list<const char*> skins,
                                           std::initializer_list<const char*> animations) {
    auto figure = std::make_shared<anim::SkeletonData>();
    for (const char* skin : skins) figure->AddSkin(skin, {{anim::parts::kFigure, skin, {}}});
    for (const char* a : animations) {
        anim::Clip clip;
        clip.Tween(anim::Property::Scale, 0.f, 1.f, 0.3f);
        figure->AddAnimation(a, std::move(clip));
    }
    return figure;
}
}  // namespace

TEST(Claw, WearsOneOfItsSkinsAtRandomAndAppears) {
    HazardBench b;
    SceneObject& t = b.Template("Claw", 2);
    t.AddComponent<anim::Skeleton>(Figure({"bark", "moss", "stone"}, {"appear"}));
    t.AddComponent<spawn::Claw>();
    std::map<std::string, int> seen;
    constexpr int kDraws = 1500;
    for (int i = 0; i < kDraws; ++i) {
        SceneObject& o = b.Spawn(t, {1.5f, 1.5f});
        const auto* skeleton = o.GetComponent<anim::Skeleton>();
        // The claw must hold the skeleton of its own copy; with the template's, the skin and
        // animation would change on the wrong object.
        EXPECT_EQ(o.GetComponent<spawn::Claw>()->skeleton.Get(), skeleton) << "its own copy's";
        EXPECT_EQ(skeleton->currentAnimation(), "appear");
        EXPECT_FALSE(skeleton->looping());
        ++seen[std::string(skeleton->currentSkin())];
        b.Steps(1);  // part of the way out of the ground
    }
    ASSERT_EQ(seen.size(), 3u);
    // An even choice gives 500 of each skin with a standard deviation of about 18, so a margin of
    // 90 is nearly five deviations: wide enough for chance, narrow enough to show a bias.
    for (const auto& [skin, n] : seen) EXPECT_NEAR(n, kDraws / 3, 90) << skin;
}

TEST(Claw, WithoutSkinsItSaysSoAndStillAppears) {
    HazardBench b;
    SceneObject& t = b.Template("BareClaw");
    t.AddComponent<anim::Skeleton>(Figure({}, {"appear"}));
    t.AddComponent<spawn::Claw>();
    // Comes before the capture, so the line about missing skins must have been written by the
    // spawn itself.
    b.Stock();
    engine::LogCapture log;
    SceneObject& o = b.Spawn(t, {1.5f, 1.5f});
    EXPECT_TRUE(log.Contains("\"BareClaw\" has no skins")) << log.text();
    EXPECT_EQ(o.GetComponent<anim::Skeleton>()->currentAnimation(), "appear");
}

TEST(TrapObject, IsIdleWhenHandedOutAndSnapsShutOnTheCharacterOnly) {
    HazardBench b;
    SceneObject& t = b.Template("Snare", 1);
    t.AddComponent<engine::CircleShape>(0.4f);
    t.AddComponent<anim::Skeleton>(Figure({}, {"idle", "appear"}));
    t.AddComponent<spawn::TrapObject>();
    SceneObject& o = b.Spawn(t, {0.f, 1.5f});
    const auto* look = o.GetComponent<anim::Skeleton>();
    EXPECT_EQ(look->currentAnimation(), "idle");
    SceneObject& stone = b.e.CreateObject("Stone");
    stone.AddComponent<engine::CircleShape>(0.4f);
    // The stone lies 0.1 from the trap and both circles have a radius of 0.4, so they do overlap:
    // the trap stays idle because of what touches it, not for lack of contact.
    stone.SetPosition({0.f, 1.6f, 0.f});
    b.Steps(1);
    EXPECT_EQ(look->currentAnimation(), "idle");
    b.Character({0.f, 1.2f});
    b.Steps(1);
    EXPECT_EQ(look->currentAnimation(), "appear");
    EXPECT_FALSE(look->looping());
    // The pool has a single copy, so `look` shows the same trap after its return: a sprung one
    // must be idle again when handed out.
    b.pool.DestroySpawned(o);
    b.Spawn(t, {0.f, -1.5f});
    EXPECT_EQ(look->currentAnimation(), "idle");
}
