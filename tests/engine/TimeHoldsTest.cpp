#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/engine/Engine.h"

namespace {

constexpr double kHoldsFrame = 1.0 / 60.0;

struct HoldStep {
    enum Kind { Hold, Release, Clear } kind;
    const char* name;
    bool heldAfter;
};

struct HoldCase {
    const char* title;
    std::vector<HoldStep> steps;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.title;
}

class Holds : public ::testing::TestWithParam<HoldCase> {};

}  // namespace

// Time runs only when no hold is left, whatever order the holders come and go in.
TEST_P(Holds, TimeRunsOnlyWhenNoHoldIsLeft) {
    engine::Time time;
    time.SetScale(1.f);
    for (const HoldStep& s : GetParam().steps) {
        if (s.kind == HoldStep::Hold) time.Hold(s.name);
        if (s.kind == HoldStep::Release) time.Release(s.name);
        if (s.kind == HoldStep::Clear) time.ClearHolds();
        EXPECT_EQ(time.held(), s.heldAfter) << s.name;
        EXPECT_EQ(time.scale(), s.heldAfter ? 0.f : 1.f) << s.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, Holds,
                         ::testing::Values(HoldCase{"the last one out lets time go",
                                                    {{HoldStep::Hold, "pause", true},
                                                     {HoldStep::Hold, "ad", true},
                                                     {HoldStep::Release, "pause", true},
                                                     {HoldStep::Release, "ad", false}}},
                                           HoldCase{"one name held twice is one hold",
                                                    {{HoldStep::Hold, "dialog", true},
                                                     {HoldStep::Hold, "dialog", true},
                                                     {HoldStep::Release, "dialog", false}}},
                                           HoldCase{
                                               "giving back a hold never taken frees nobody else's",
                                               {{HoldStep::Hold, "lesson", true},
                                                {HoldStep::Release, "pause", true},
                                                {HoldStep::Release, "lesson", false},
                                                {HoldStep::Release, "lesson", false}}},
                                           HoldCase{"clearing lets every hold go",
                                                    {{HoldStep::Hold, "a", true},
                                                     {HoldStep::Hold, "b", true},
                                                     {HoldStep::Clear, "", false},
                                                     {HoldStep::Release, "a", false}}}));

TEST(TimeHolds, TheRateSetForTestsComesBackWhenTheLastHoldGoes) {
    engine::Time time;
    time.SetScale(0.5f);
    time.Hold("pause");
    EXPECT_EQ(time.scale(), 0.f);
    time.Release("pause");
    EXPECT_EQ(time.scale(), 0.5f);
}

namespace {

// Writes what it sees each frame: keys and touches, and whether time holds.
class InputWatcher : public engine::ComponentOf<InputWatcher> {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string label;

  protected:
    void Frame() override {
        const engine::Input& in = engine().input();
        if (in.KeyDown(engine::Key::W) || in.ActionDown(engine::Action::Up))
            journal->push_back(label + ": W");
        for (const engine::Touch& t : in.touches())
            journal->push_back(label + ": touch" + (t.claimed ? " (claimed)" : ""));
    }
};

// Counts its physics steps, and takes a hold in the third one (as a pick-up that opens a popup).
class HoldingStepper : public engine::ComponentOf<HoldingStepper> {
  public:
    int steps = 0;

  protected:
    void PhysicsStep() override {
        if (++steps == 3) engine().time().Hold("popup");
    }
};

class SceneHolds : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"Old", "New"})
            e.scenes().Register(name, [this, name](engine::Engine& eng) {
                auto& w = eng.CreateObject(name).AddComponent<InputWatcher>();
                w.journal = &journal;
                w.label = name;
            });
        ASSERT_TRUE(e.scenes().LoadNow("Old"));
        e.Frame(kHoldsFrame);
    }
    engine::Engine e;
    std::vector<std::string> journal;
};

}  // namespace

// A hold the old scene took (its popup, its pause) is gone with it, and nothing pressed for the
// old scene, before or during the load, reaches the new one's first frame.
TEST_F(SceneHolds, ALoadClearsEveryHoldAndTheNewSceneHearsOnlyItsOwnInput) {
    e.time().Hold("pause menu");
    e.time().Hold("dialog");
    e.scenes().LoadInBackground("New");
    // Pressed after the request, for the old scene.
    e.input().KeyPressed(engine::Key::W);
    e.input().PointerDown({10.f, 10.f});
    journal.clear();
    e.Frame(kHoldsFrame);  // the load completes; the new scene's first frame
    EXPECT_EQ(e.scenes().activeName(), "New");
    EXPECT_FALSE(e.time().held());
    EXPECT_EQ(e.time().scale(), 1.f);
    EXPECT_EQ(journal, std::vector<std::string>{});
    // From the next frame on, input flows; the finger that went down for the old scene stays
    // the interface's, so no gesture of the new one sees half of it.
    e.input().KeyReleased(engine::Key::W);
    e.Frame(kHoldsFrame);
    journal.clear();
    e.input().KeyPressed(engine::Key::W);
    e.Frame(kHoldsFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"New: W", "New: touch (claimed)"}));
    // A new press is the new scene's own.
    e.input().PointerUp({10.f, 10.f});
    e.Frame(kHoldsFrame);
    journal.clear();
    e.input().PointerDown({20.f, 20.f});
    e.Frame(kHoldsFrame);
    EXPECT_EQ(journal, std::vector<std::string>{"New: touch"});
}

TEST_F(SceneHolds, ClosedInputHidesEverythingUntilOpened) {
    e.input().Close();
    e.input().KeyPressed(engine::Key::W);
    e.input().PadButtonPressed(0, engine::PadButton::Up);
    e.input().PadRemoved(0);
    e.input().PointerDown({5.f, 5.f});
    journal.clear();
    e.Frame(kHoldsFrame);
    EXPECT_EQ(journal, std::vector<std::string>{});
    EXPECT_FALSE(e.input().PointerWentDown());
    EXPECT_FALSE(e.input().PadRemovedThisFrame());
    EXPECT_EQ(e.input().touchCount(), 0);
    e.input().Open();
    e.input().KeyReleased(engine::Key::W);
    e.Frame(kHoldsFrame);
    journal.clear();
    e.input().KeyPressed(engine::Key::W);
    e.Frame(kHoldsFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"Old: W", "Old: touch (claimed)"}));
}

// The frame's due steps stop at a hold taken inside one of them, and run when time goes again:
// nothing moves a step further under the popup, and no step is lost.
TEST(TimeHolds, AHoldTakenInAPhysicsStepStopsTheFramesRemainingSteps) {
    engine::Engine e;
    auto& stepper = e.CreateObject("HoldingStepper").AddComponent<HoldingStepper>();
    e.Frame(0.0);
    e.Frame(0.105);  // five steps due
    EXPECT_EQ(stepper.steps, 3);
    e.Frame(0.105);
    EXPECT_EQ(stepper.steps, 3);
    e.time().Release("popup");
    e.Frame(0.0);  // the two steps left over
    EXPECT_EQ(stepper.steps, 5);
}
