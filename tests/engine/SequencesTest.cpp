/*
 * Checks when coroutine sequences owned by a component start, resume and end. Runner's sequences
 * append to `steps` around each wait, and the tests advance the engine in fixed frames and compare
 * the list. The fixture supplies one engine, one object and one Runner per test. A separate test
 * counts physics steps under different time scales.
 */
#include <gtest/gtest.h>

#include "host/engine/Engine.h"

using engine::Engine;
using engine::SceneObject;
using engine::Sequence;

namespace {

// With frames of 0.1 s, a wait of 0.25 s is still pending after two frames (0.2 s) and ends in the
// third (0.3 s).
constexpr double kSequenceFrame = 0.1;

class Runner : public engine::ComponentOf<Runner> {
  public:
    std::vector<std::string> steps;
    bool flag = false;

    Sequence Scaled() {
        steps.push_back("start");
        co_await engine::Wait(0.25f);
        steps.push_back("scaled");
    }
    Sequence Real() {
        co_await engine::WaitReal(0.25f);
        steps.push_back("real");
    }
    Sequence Frames() {
        co_await engine::NextFrame();
        steps.push_back("next");
        co_await engine::EndOfFrame();
        steps.push_back("end");
    }
    Sequence Cond() {
        co_await engine::Until([this] { return flag; });
        steps.push_back("cond");
    }
    Sequence Inner() {
        steps.push_back("inner-start");
        co_await engine::NextFrame();
        steps.push_back("inner-end");
    }
    Sequence Outer() {
        co_await Inner();
        steps.push_back("outer-after");
    }
};

// Members are initialised in declaration order, so the engine must stay first, then the object,
// then the component attached to it.
struct SequenceFixture : ::testing::Test {
    Engine e;
    SceneObject& o = e.CreateObject("o");
    Runner& r = o.AddComponent<Runner>();
};

}  // namespace

TEST_F(SequenceFixture, StartsAtOnceAndResumesAfterScaledTime) {
    r.StartSequence(r.Scaled());
    EXPECT_EQ(r.steps, (std::vector<std::string>{"start"}));
    e.Frame(kSequenceFrame);
    e.Frame(kSequenceFrame);
    EXPECT_EQ(r.steps.size(), 1u);
    e.Frame(kSequenceFrame);
    EXPECT_EQ(r.steps.back(), "scaled");
}

TEST_F(SequenceFixture, TimeScaleZeroStopsScaledWaitsButNotRealOnes) {
    r.StartSequence(r.Scaled());
    r.StartSequence(r.Real());
    e.time().SetScale(0.f);
    for (int i = 0; i < 10; ++i) e.Frame(kSequenceFrame);
    // Ten frames are 1 s of real time but no scaled time, so only the real wait ends. The scaled
    // one still has its 0.25 s to go and needs three frames once the scale is back at 1.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"start", "real"}));
    e.time().SetScale(1.f);
    for (int i = 0; i < 3; ++i) e.Frame(kSequenceFrame);
    EXPECT_EQ(r.steps.back(), "scaled");
}

TEST_F(SequenceFixture, NextFrameEndOfFrameAndCondition) {
    r.StartSequence(r.Frames());
    r.StartSequence(r.Cond());
    EXPECT_TRUE(r.steps.empty());
    // Starts at -1 so that a draw hook that did not run cannot be mistaken for one that saw no
    // steps.
    int drawnSteps = -1;
    e.SetDrawHook([&] { drawnSteps = static_cast<int>(r.steps.size()); });
    e.Frame(kSequenceFrame);
    // "next" before drawing, "end" after it, in the same frame
    EXPECT_EQ(drawnSteps, 1);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"next", "end"}));
    r.flag = true;
    e.Frame(kSequenceFrame);
    EXPECT_EQ(r.steps.back(), "cond");
}

TEST_F(SequenceFixture, AwaitingAnotherSequenceRunsItToItsEnd) {
    r.StartSequence(r.Outer());
    EXPECT_EQ(r.steps, (std::vector<std::string>{"inner-start"}));
    e.Frame(kSequenceFrame);
    // The outer sequence continues in the same frame in which the inner one ends, with no extra
    // frame between them.
    EXPECT_EQ(r.steps, (std::vector<std::string>{"inner-start", "inner-end", "outer-after"}));
    EXPECT_EQ(e.runningSequences(), 0u);
}

TEST_F(SequenceFixture, OwnerDeactivationOrDestructionStopsItsSequences) {
    r.StartSequence(r.Scaled());
    o.SetActive(false);
    // No frame passes between the two switches, so it is the deactivation itself that ends the
    // wait, and reactivation does not revive it.
    o.SetActive(true);
    for (int i = 0; i < 5; ++i) e.Frame(kSequenceFrame);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"start"})) << "a deactivated owner's waits end";

    r.StartSequence(r.Real());
    e.Destroy(o);
    // Destruction takes effect at the end of this frame, 0.1 s in, before the 0.25 s real wait
    // could finish.
    e.Frame(kSequenceFrame);
    for (int i = 0; i < 5; ++i) e.Frame(kSequenceFrame);
    EXPECT_EQ(e.runningSequences(), 0u);
}

TEST_F(SequenceFixture, StopSequenceByIdLeavesOthersRunning) {
    auto a = r.StartSequence(r.Scaled());
    r.StartSequence(r.Real());
    r.StopSequence(a);
    for (int i = 0; i < 5; ++i) e.Frame(kSequenceFrame);
    EXPECT_EQ(r.steps, (std::vector<std::string>{"start", "real"}));
}

TEST_F(SequenceFixture, AnInactiveOwnerCannotStartOne) {
    o.SetActive(false);
    // The refused start returns an id that tests as false.
    EXPECT_FALSE(r.StartSequence(r.Real()));
    EXPECT_EQ(e.runningSequences(), 0u);
}

TEST(Time, PhysicsStepsAreFixedAndFollowTheScale) {
    Engine e;
    struct Counter : engine::ComponentOf<Counter> {
        int steps = 0;
        void PhysicsStep() override { ++steps; }
    };
    auto& c = e.CreateObject("c").AddComponent<Counter>();
    e.Frame(0.1);
    // 0.1 s holds five steps of 0.02 s.
    EXPECT_EQ(c.steps, 5);
    e.time().SetScale(0.5f);
    e.Frame(0.1);
    EXPECT_EQ(c.steps, 7) << "half speed: 0.05 s of scaled time, two whole steps and a half left";
    e.time().SetScale(0.f);
    e.Frame(10.0);
    // At scale 0 even a 10 s frame adds no scaled time, so the half step left over stays
    // incomplete.
    EXPECT_EQ(c.steps, 7);
    EXPECT_FLOAT_EQ(e.time().frameDelta(), 0.f);
}

TEST_F(SequenceFixture, RecycledFramesAndRecordsBehaveLikeFreshOnes) {
    // Thousands of short sequences, some stopped early, some run out, reuse frames and records.
    for (int round = 0; round < 2000; ++round) {
        r.steps.clear();
        auto a = r.StartSequence(r.Frames());
        r.StartSequence(r.Outer());
        // Stops the first sequence in rounds 0, 3, 6 and so on, while it is waiting for its first
        // frame, so it adds neither "next" nor "end".
        if (round % 3 == 0) r.StopSequence(a);
        e.Frame(kSequenceFrame);
        const std::vector<std::string> stopped{"inner-start", "inner-end", "outer-after"};
        // "inner-start" is written during the start call, before any frame. "next" precedes
        // "inner-end" because that sequence was started first, and "end" waits for the end of the
        // frame.
        const std::vector<std::string> both{"inner-start", "next", "inner-end", "outer-after",
                                            "end"};
        ASSERT_EQ(r.steps, round % 3 == 0 ? stopped : both);
        ASSERT_EQ(e.runningSequences(), 0u);
    }
}
