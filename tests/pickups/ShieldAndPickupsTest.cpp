/*
 * Covers what happens when the character touches things on a cleared tile: pick-ups grant
 * abilities, a shield absorbs hits and breaks hazards, and a magnet sets the target of its
 * followers. Objects come from the real pool through Place or are built by hand, then a few frames
 * let the contacts happen. The shield tests follow one chain: a hit marks the shield and hides its
 * effect, and the next new phase charges the activation and clears the mark.
 */
#include <gtest/gtest.h>

#include "content/Hazards.h"
#include "core/Directions.h"
#include "core/PoolManager.h"
#include "host/engine/Log.h"
#include "pickups/Collect.h"
#include "pickups/Magnetable.h"
#include "pickups/MoveToPoint.h"
#include "pickups/Shield.h"
#include "spawn/DeathDealer.h"
#include "tests/support/RunFixture.h"

using engine::SceneObject;
using engine::Vec2;
using pickups::AbilityTypes;
using runtest::RunFixture;

namespace {

class OnTheTile : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        StartRun();
        // Both the spawned objects and the old instant ones are removed, so that contacts come
        // from what a test places itself.
        spawner().DestroySpawned();
        spawner().DestroyOldInstant();
    }
    core::PoolManager& pool() { return *e.Find<core::PoolManager>(); }
    SceneObject& Place(std::string_view name, Vec2 at) {
        SceneObject* o = pool().Spawn(*e.FindTemplate(name), at);
        // A gtest ASSERT needs a function returning void, so an empty result from the pool is
        // thrown instead; gtest reports the exception as a failure of the test. The template is
        // dereferenced unchecked, so the name must be a registered one.
        if (!o) throw std::runtime_error("nothing handed out");
        return *o;
    }
    // A deadly thing of no template, touching the character where it stands.
    SceneObject& Sting() {
        SceneObject& s = e.CreateObject("Sting");
        s.AddComponent<engine::CircleShape>(0.3f);
        s.AddComponent<spawn::DeathDealer>();
        s.SetPosition(player().object().position());
        return s;
    }
    pickups::Shield& shield() { return *player().object().GetComponent<pickups::Shield>(); }
    // Waits for the score to rise, which marks a new phase, for at most 300 frames. On a timeout
    // the ASSERT leaves only this helper and the calling test runs on, though already marked as
    // failed.
    void ReachNextPhase() {
        const int score = flow().score;
        ASSERT_TRUE(RunUntil([&] { return flow().score > score; }, 300));
    }
};

struct PickupCase {
    std::string_view name;
    AbilityTypes ability;
};

class PickingUp : public OnTheTile, public ::testing::WithParamInterface<PickupCase> {};

}  // namespace

TEST_P(PickingUp, TouchingAPickUpGrantsItsAbilityAndItFliesOff) {
    // Placed 0.4 to the side, near enough for the standing character to touch it without a hop.
    SceneObject& pickup = Place(GetParam().name, playerPos() + Vec2{0.4f, 0.f});
    Frames(2);
    EXPECT_EQ(abilities().activeAbility, GetParam().ability);
    EXPECT_GT(abilities().activationsLeft, 0);
    EXPECT_TRUE(pickup.GetComponent<pickups::MoveToPoint>()->isCollected)
        << "taken, it heads for the counter";
    EXPECT_FALSE(player().isDead);
}

// The lambda turns the pick-up's name into the test's suffix, so the names must be unique and hold
// only letters, digits and underscores, or gtest rejects them.
INSTANTIATE_TEST_SUITE_P(
    FiveAbilities, PickingUp,
    ::testing::Values(PickupCase{content::names::kShieldPickup, AbilityTypes::Shield},
                      PickupCase{content::names::kDoubleCoinsPickup, AbilityTypes::DoubleCoins},
                      PickupCase{content::names::kMagnetPickup, AbilityTypes::Magnet},
                      PickupCase{content::names::kStarsRainPickup, AbilityTypes::StarsRain},
                      PickupCase{content::names::kTurboPickup, AbilityTypes::Turbo}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnTheTile, AShieldHitTwiceInOnePhaseLosesOneActivationAndStillProtectsHidden) {
    abilities().SetActiveAbility(AbilityTypes::Shield, 2, "ab_shield.svg");
    const SceneObject& effect = *abilities().shield;
    EXPECT_TRUE(abilities().EffectAppears(effect));
    SceneObject& first = Sting();
    Frames(1);
    EXPECT_TRUE(shield().isHit);
    EXPECT_FALSE(abilities().EffectAppears(effect)) << "hidden at the first hit";
    EXPECT_TRUE(effect.activeSelf());
    // The first sting is removed before the second appears, so the second is a new contact and not
    // the old one going on.
    e.Destroy(first);
    SceneObject& second = Sting();
    Frames(1);
    e.Destroy(second);
    EXPECT_FALSE(player().isDead) << "hidden, it still protects";
    EXPECT_EQ(abilities().activationsLeft, 2) << "spent at the phase, not at the hit";
    // The count stays 2 through both hits and drops to 1 here: the phase charges for the hit mark,
    // not for the number of hits. The mark is cleared with it, which is why the hop further down
    // leaves the count at 1.
    ReachNextPhase();  // the shield pushed the character on through the exit
    EXPECT_EQ(abilities().activationsLeft, 1);
    EXPECT_FALSE(shield().isHit);
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::Shield);
    // A phase without a hit costs nothing.
    Hop(core::Directions::up);
    Frames(1);
    EXPECT_EQ(abilities().activationsLeft, 1);
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::Shield);
}

TEST_F(OnTheTile, WithoutTheShieldAHitIsNotCountedAgainstAShieldPickedLater) {
    // No ability is active, so the touch kills and must not set isHit. A mark left here would cost
    // a shield picked up later an activation at its first new phase.
    Sting();
    Frames(1);
    EXPECT_TRUE(player().isDead);
    EXPECT_FALSE(shield().isHit);
}

// The burst comes from the pool's stock: breaking a hazard makes nothing during a run.
TEST_F(OnTheTile, AShieldedTouchBreaksAHazardIntoABurstFromTheStockThatGoesBack) {
    abilities().SetActiveAbility(AbilityTypes::Shield, 2, "ab_shield.svg");
    SceneObject& thorns = Place(content::names::kThorns, playerPos() + Vec2{0.5f, 0.f});
    const Vec2 at = thorns.position().xy();
    // Taken after the thorns are placed and before the contact, so the comparison below covers
    // just the breaking and the burst.
    const uint64_t made = e.objectsCreated();
    Frames(1);
    EXPECT_FALSE(thorns.activeSelf()) << "gone back to the pool";
    EXPECT_FALSE(player().isDead);
    EXPECT_TRUE(shield().isHit) << "the character's side of the contact was not lost";
    SceneObject* burst = e.FindObject(content::names::kHazardBurst);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->position().xy(), at);
    EXPECT_EQ(burst->parent(), &e.Find<core::PoolManager>()->object()) << "handed out by the pool";
    EXPECT_EQ(e.objectsCreated(), made);
    // The handle tells whether the object still exists. It is checked with ASSERT before the raw
    // pointer is used again, since that pointer would dangle if the burst had been destroyed
    // rather than given back.
    engine::Handle<SceneObject> handle = burst->handle();
    Frames(90);
    ASSERT_TRUE(handle.alive()) << "kept in the stock";
    EXPECT_FALSE(burst->activeSelf()) << "given back once it has played";
    // The burst is alive but switched off, so this null also shows that FindObject passes over
    // inactive objects.
    EXPECT_EQ(e.FindObject(content::names::kHazardBurst), nullptr);
}

TEST_F(OnTheTile, WithoutTheShieldTheHazardStaysAndTheCharacterDies) {
    // The same placement as in the shielded test, with no ability set: the thorns stay active and
    // no burst is handed out.
    SceneObject& thorns = Place(content::names::kThorns, playerPos() + Vec2{0.5f, 0.f});
    Frames(1);
    EXPECT_TRUE(player().isDead);
    EXPECT_TRUE(thorns.activeSelf());
    EXPECT_EQ(e.FindObject(content::names::kHazardBurst), nullptr);
}

TEST_F(OnTheTile, AMagnetFollowerHeadsForWhereTheCharacterWasAtEachPhaseOfTheMagnet) {
    SceneObject& follower = e.CreateObject("Acorn");
    auto& mover = follower.AddComponent<player::BaseMovement>();
    mover.speed = 5.f;
    auto& magnetable = follower.AddComponent<pickups::Magnetable>();
    magnetable.baseMovement = &mover;
    follower.SetPosition(playerPos() + Vec2{-3.f, 0.f});
    // The follower does not come from the pool, so the spawn call is made by hand.
    magnetable.OnObjectSpawn();
    Frames(1);
    const Vec2 start = follower.position().xy();
    Hop(core::Directions::up);
    EXPECT_EQ(mover.desiredPosition, start) << "no magnet, no pull";
    abilities().SetActiveAbility(AbilityTypes::Magnet, 3, "ab_magnet.svg");
    Hop(core::Directions::up);
    const Vec2 there = playerPos();
    EXPECT_EQ(mover.desiredPosition, there);
    // The character is moved 2 units sideways without a new phase; the target keeps the point
    // recorded at the hop.
    player().object().SetPosition({there.x + 2.f, there.y, 0.f});
    Frames(1);
    EXPECT_EQ(mover.desiredPosition, there) << "it does not track the character between phases";
}

TEST_F(OnTheTile, TheViewportFollowerSitsAtTheCharactersViewportPointAndLogsItsStart) {
    // The capture must exist before the component does, or its start message would be missed.
    engine::LogCapture log;
    SceneObject& marker = e.CreateObject("CollectMarker");
    marker.AddComponent<pickups::Collect>();
    Frames(1);
    EXPECT_TRUE(log.Contains("Collect: starts at")) << log.text();
    // The marker's position holds viewport coordinates, not a place in the world, so the expected
    // value is the character's position converted by the main camera.
    const engine::Vec3 expected = e.mainCamera()->WorldToViewport(player().object().position());
    EXPECT_EQ(marker.position().xy(), expected.xy());
}
