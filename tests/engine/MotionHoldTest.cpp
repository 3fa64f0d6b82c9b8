#include <gtest/gtest.h>

#include "host/engine/Engine.h"
#include "host/engine/Scenes.h"

namespace {

// Counts the physics steps it is given.
class Stepper : public engine::ComponentOf<Stepper> {
  public:
    int steps = 0;

  protected:
    void PhysicsStep() override { ++steps; }
};

struct MotionHold : ::testing::Test {
    engine::Engine e;
    Stepper* stepper = nullptr;
    void SetUp() override {
        e.time().physicsStep = 0.01f;
        stepper = &e.CreateObject("o").AddComponent<Stepper>();
        e.Frame(0.01);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(0.01);
    }
};

// Frame and physics time both slow for the held real seconds, over the time scale, which stays
// as it was; then they run as before on their own.
TEST_F(MotionHold, SlowsFrameAndPhysicsTimeForItsRealSecondsThenEnds) {
    e.time().SetScale(0.5f);
    e.HoldMotion(0.5f, 0.2f);
    const double scaled = e.time().scaledTime();
    const int steps = stepper->steps;
    Frames(50);
    EXPECT_NEAR(e.time().scaledTime() - scaled, 0.5 * 0.5 * 0.2, 1e-6);
    EXPECT_NEAR(stepper->steps - steps, 5, 1);
    EXPECT_FLOAT_EQ(e.time().scale(), 0.5f);
    EXPECT_FLOAT_EQ(e.motionRate(), 1.f);
    const double after = e.time().scaledTime();
    Frames(10);
    EXPECT_NEAR(e.time().scaledTime() - after, 10 * 0.01 * 0.5, 1e-6);
}

struct MotionHoldCase {
    float seconds;
    float rate;
    float shown;  // the rate the next frame gets
};

class MotionHoldCases : public MotionHold, public ::testing::WithParamInterface<MotionHoldCase> {};

// Out-of-range rates are clamped, a hold of no time holds nothing, a full stop stops.
TEST_P(MotionHoldCases, ClampsWhatItIsGiven) {
    const MotionHoldCase c = GetParam();
    e.HoldMotion(c.seconds, c.rate);
    EXPECT_FLOAT_EQ(e.motionRate(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, MotionHoldCases,
                         ::testing::Values(MotionHoldCase{1.f, 0.f, 0.f},
                                           MotionHoldCase{1.f, -2.f, 0.f},
                                           MotionHoldCase{1.f, 3.f, 1.f},
                                           MotionHoldCase{0.f, 0.f, 1.f},
                                           MotionHoldCase{-1.f, 0.f, 1.f}));

// A hold cannot outlive its scene: unloading clears it, so a load never starts stopped.
TEST_F(MotionHold, AnUnloadClearsIt) {
    e.HoldMotion(100.f, 0.f);
    EXPECT_FLOAT_EQ(e.motionRate(), 0.f);
    e.UnloadScene();
    EXPECT_FLOAT_EQ(e.motionRate(), 1.f);
}

// A newer hold replaces an older one.
TEST_F(MotionHold, ANewerHoldReplacesTheOlder) {
    e.HoldMotion(100.f, 0.f);
    e.HoldMotion(0.05f, 0.5f);
    EXPECT_FLOAT_EQ(e.motionRate(), 0.5f);
    Frames(6);
    EXPECT_FLOAT_EQ(e.motionRate(), 1.f);
}

}  // namespace
