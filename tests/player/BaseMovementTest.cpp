/*
 * Checks how a mover walks an object towards a target, one physics step per frame. The distance of
 * a step is speed times 0.02 s, so the usual speed of 5 gives 0.1 and positions can be worked out
 * by hand. The fixture's tests set the speed and target, run frames and read the position; the
 * last test uses a pool to see the speed restored on reuse.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "player/BaseMovement.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr double kStep = 0.02;  // one physics step per frame

// The members depend on their order: the object comes from the engine and the mover from the
// object, so the engine has to be declared first.
struct MoverFixture : ::testing::Test {
    engine::Engine e;
    engine::SceneObject& o = e.CreateObject("Mover");
    player::BaseMovement& mover = o.AddComponent<player::BaseMovement>();

    // The first frame is run with no time passing, so that setting up moves nothing and step 1 of
    // a test is really its first.
    void SetUp() override { e.Frame(0.0); }  // its first frame
    // Returns x after each step, so index 0 is the position after one step and not the start.
    std::vector<float> StepX(int steps) {
        std::vector<float> xs;
        for (int i = 0; i < steps; ++i) {
            e.Frame(kStep);
            xs.push_back(o.position().x);
        }
        return xs;
    }
};

}  // namespace

// With 0.1 a step towards 0.25 the positions are 0.1, 0.2, and then the target itself. The landing
// is compared exactly, because a position that was merely close would keep the mover correcting.
TEST_F(MoverFixture, LandsExactlyOnTheTargetAndStaysThere) {
    mover.speed = 5.f;
    mover.MoveToPosition({0.25f, 0.f});
    std::vector<float> xs = StepX(5);
    EXPECT_FLOAT_EQ(xs[0], 0.1f);
    EXPECT_FLOAT_EQ(xs[1], 0.2f);
    EXPECT_EQ(xs[2], 0.25f) << "the last step is the 0.05 left, no overshoot";
    EXPECT_EQ(xs[3], 0.25f);
    EXPECT_EQ(xs[4], 0.25f);
    EXPECT_EQ(o.position().y, 0.f);
    EXPECT_TRUE(mover.isGotDestination());
}

TEST_F(MoverFixture, StandingOnTheTargetStaysPutWithDepthZero) {
    o.SetPosition({2.f, 3.f, 7.f});
    mover.speed = 5.f;
    mover.desiredPosition = {2.f, 3.f};
    // Arrival is judged on x and y alone: the object is at depth 7 and counts as there. The step
    // that follows still writes the position, and sets the depth to 0.
    EXPECT_TRUE(mover.isGotDestination()) << "depth is ignored";
    e.Frame(kStep);
    EXPECT_TRUE(o.position().Exactly({2.f, 3.f, 0.f}));
}

TEST_F(MoverFixture, StopMovementHaltsAtTheLastStep) {
    mover.speed = 5.f;
    mover.MoveToPosition({1.f, 0.f});
    StepX(2);
    mover.StopMovement();
    std::vector<float> xs = StepX(3);
    // Two steps were made before the stop, so x stays at 0.2 instead of going on to 1.
    EXPECT_FLOAT_EQ(xs[0], 0.2f);
    EXPECT_FLOAT_EQ(xs[2], 0.2f);
}

TEST_F(MoverFixture, NothingMovesWhileTheTimeScaleIsZero) {
    mover.speed = 5.f;
    mover.MoveToPosition({1.f, 1.f});
    // Frames still run at scale 0, but no scaled time passes. The target is kept, so the walk
    // resumes once the scale is 1 again.
    e.time().SetScale(0.f);
    StepX(10);
    EXPECT_TRUE(o.position().Exactly({0.f, 0.f, 0.f}));
    e.time().SetScale(1.f);
    StepX(1);
    EXPECT_GT(o.position().x, 0.f);
}

TEST_F(MoverFixture, ANewTargetTurnsAtOnceAndANegativeSpeedBacksAway) {
    mover.speed = 5.f;
    mover.MoveToPosition({1.f, 0.f});
    StepX(1);
    // After one step the object is at x 0.1, straight below the new target, so the next step is
    // purely upwards.
    mover.MoveToPosition({0.1f, 1.f});
    e.Frame(kStep);
    EXPECT_FLOAT_EQ(o.position().x, 0.1f);
    EXPECT_FLOAT_EQ(o.position().y, 0.1f);
    mover.speed = -5.f;
    // The target is 0.05 above, less than a step. A negative speed must not be caught by the
    // landing rule: the object moves the full 0.1 the other way, from 0.1 to 0.
    mover.MoveToPosition({0.1f, 0.1f + 0.05f});
    e.Frame(kStep);
    EXPECT_FLOAT_EQ(o.position().y, 0.0f) << "away from a target closer than the step";
}

TEST_F(MoverFixture, BounceAimsShortOfTheObstacleBackAlongTheWay) {
    engine::SceneObject& wall = e.CreateObject("Wall");
    wall.SetPosition({4.f, 2.f, 1.f});
    mover.BounceOnHit(wall, {1.f, 0.f}, 0.5f);
    // The wall's position less the direction times the distance: 4 - 1 * 0.5 = 3.5, with y taken
    // from the wall unchanged.
    EXPECT_EQ(mover.desiredPosition, Vec2(3.5f, 2.f));
}

TEST(BaseMovement, HandingOutRestoresTheInitialSpeed) {
    engine::Engine e;
    engine::SceneObject& t = e.CreateTemplate("Beetle");
    player::BaseMovement& m = t.AddComponent<player::BaseMovement>();
    m.initialSpeed = 3.f;
    m.speed = 3.f;
    core::PoolManager& pool = e.CreateObject("PoolManager").AddComponent<core::PoolManager>();
    // A stock of one, so the second Spawn has to hand out the same object again and the mover
    // pointer stays good.
    pool.pool = {{1, &t}};
    e.Frame(kStep);
    engine::SceneObject* beetle = pool.Spawn(t, {1.f, 1.f});
    ASSERT_NE(beetle, nullptr);
    auto* mover = beetle->GetComponent<player::BaseMovement>();
    mover->speed = 9.f;
    pool.Spawn(t, {2.f, 2.f});
    // Speed went from 3 to 9 while in use. Handing the object out again copies the initial speed
    // back, so changes made in one use do not leak into the next.
    EXPECT_EQ(mover->speed, 3.f);
}
