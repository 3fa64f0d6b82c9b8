/*
 * Pins the small rules that game code relies on in the engine's vector maths, its seeded random
 * draws and its input. The vector and random tests call the functions directly and compare
 * results, with fixed seeds so that a run can be repeated. The input tests queue events and then
 * call Latch, which stands for the start of a frame: what the queries answer changes from one
 * Latch to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "host/engine/Input.h"
#include "host/engine/Math.h"
#include "host/engine/Random.h"

using engine::Vec2;

struct MoveCase {
    Vec2 from, to;
    float step;
    Vec2 expect;
};
class MoveTowardsTable : public ::testing::TestWithParam<MoveCase> {};
TEST_P(MoveTowardsTable, LandsExactlyOrStepsAlongTheLine) {
    const MoveCase& c = GetParam();
    Vec2 got = engine::MoveTowards(c.from, c.to, c.step);
    EXPECT_FLOAT_EQ(got.x, c.expect.x);
    EXPECT_FLOAT_EQ(got.y, c.expect.y);
}
// The diagonal case by numbers: (3, 4) is 5 long, so a step of 1 covers a fifth of it and lands on
// (0.6, 0.8).
INSTANTIATE_TEST_SUITE_P(
    Vectors, MoveTowardsTable,
    ::testing::Values(MoveCase{{0, 0}, {0, 0}, 1.f, {0, 0}},              // already there
                      MoveCase{{0, 0}, {0, 0.25f}, 0.1f, {0, 0.1f}},      // one step along
                      MoveCase{{0, 0.2f}, {0, 0.25f}, 0.1f, {0, 0.25f}},  // remainder <= step
                      MoveCase{{0, 0}, {3, 4}, 5.f, {3, 4}},              // exactly the step
                      MoveCase{{0, 0}, {3, 4}, 1.f, {0.6f, 0.8f}},        // diagonal
                      MoveCase{{0, 0}, {1, 0}, -1.f, {-1, 0}}));          // negative step backs off

TEST(Vectors, EqualityAndNormalising) {
    // Equality has a tolerance: a difference of 5e-6 still counts as equal, 2e-5 does not.
    EXPECT_TRUE(Vec2(1.f, 1.f) == Vec2(1.f + 5e-6f, 1.f));
    EXPECT_FALSE(Vec2(1.f, 1.f) == Vec2(1.f + 2e-5f, 1.f));
    Vec2 n = engine::Normalized({3.f, 4.f});
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // A vector this short normalises to zero. Exactly is needed because the tolerant == would also
    // accept the unchanged input as zero.
    EXPECT_TRUE(engine::Normalized({5e-6f, 0.f}).Exactly({0.f, 0.f}));
}

TEST(RandomDraws, IntegerRangeExcludesTheTopAndCollapsesWhenEmpty) {
    engine::Random r;
    r.Seed(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawLow |= v == 3;
        sawHigh |= v == 6;
    }
    // Both ends of the four possible values, 3 to 6, must turn up; in 2000 even draws a missing
    // one is practically impossible.
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty or reversed range gives its lower argument back.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(RandomDraws, FloatRangeIsInclusiveAndPercentagesHoldTheirOdds) {
    engine::Random r;
    r.Seed(11);
    for (int i = 0; i < 2000; ++i) {
        float v = r.Range(1.f, 2.f);
        ASSERT_GE(v, 1.f);
        ASSERT_LE(v, 2.f);
    }
    EXPECT_FLOAT_EQ(r.Range(2.f, 2.f), 2.f);
    int passes = 0;
    for (int i = 0; i < 10000; ++i) passes += r.Percent(49);
    // The spread of this share is about 0.005, so 0.02 leaves room for four times that.
    EXPECT_NEAR(passes / 10000.0, 0.49, 0.02);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(r.Percent(0));
        EXPECT_TRUE(r.Percent(100));
    }
}

TEST(RandomDraws, SameSeedSameSequence) {
    engine::Random a, b;
    a.Seed(99);
    b.Seed(99);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

TEST(InputLatch, KeysDoNotRepeatAndTouchesWalkThroughTheirPhases) {
    engine::Input in;
    in.KeyPressed(engine::Key::W);
    in.Latch();
    EXPECT_TRUE(in.KeyDown(engine::Key::W));
    in.KeyPressed(engine::Key::W);  // held: a repeat from the system is not a new press
    in.Latch();
    EXPECT_FALSE(in.KeyDown(engine::Key::W));
    EXPECT_TRUE(in.KeyHeld(engine::Key::W));
    in.KeyReleased(engine::Key::W);
    in.Latch();
    EXPECT_FALSE(in.KeyHeld(engine::Key::W));

    in.PointerDown({10, 10});
    in.PointerUp({10, 10});  // down and up between two frames
    // Both events wait in one frame, yet the touch is reported as Began now and as Ended on the
    // next Latch, so a quick tap is not lost.
    in.Latch();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Began);
    in.Latch();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Ended);
    in.Latch();
    EXPECT_EQ(in.touchCount(), 0);

    in.PointerDown({0, 0});
    in.Latch();
    // A second Latch without a move turns Began into Stationary.
    in.Latch();
    EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Stationary);
    in.PointerMove({0, 30});
    in.Latch();
    EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(in.touch(0).deltaPosition.y, 30.f);
}

TEST(InputLatch, AClaimLastsForTheTouchAndANewPressStartsUnclaimed) {
    engine::Input in;
    in.PointerDown({5, 5});
    in.Latch();
    EXPECT_FALSE(in.PointerClaimed());
    // The claim made here must survive the move and still count in the frame where the touch ends.
    in.Claim(0);
    in.Claim(7);  // no such touch: nothing happens
    in.PointerMove({5, 40});
    in.Latch();
    EXPECT_TRUE(in.touch(0).claimed);
    in.PointerUp({5, 40});
    in.Latch();
    EXPECT_EQ(in.touch(0).phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(in.PointerClaimed());
    // The new press is again touch(0), so this shows that the claim ended with the old touch and
    // did not stay with its place.
    in.PointerDown({9, 9});
    in.Latch();
    EXPECT_FALSE(in.touch(0).claimed);
    EXPECT_FALSE(in.Claimed(7));
}
