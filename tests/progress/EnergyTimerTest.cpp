/*
 * Tests how energy refills over time, both for the time the game was closed and while it runs. The
 * fixture builds a loaded game state on a clock the test controls, and StartTimer places a timer
 * over it with a chosen energy and age of the last refill. Two kinds of time are involved: the
 * clock measures the closed time and supplies the stamps, while frame time drives the running
 * countdown. The last tests check the countdown text by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/storage/DataFolder.h"
#include "host/uikit/Label.h"
#include "progress/EnergyTimer.h"
#include "progress/MainManager.h"
#include "tests/storage/TempFolder.h"

namespace {

constexpr std::int32_t kEnergyNow = 1718100000;
constexpr float kEnergyFrame = 1.f / 60.f;

// A set-up game state on a fixed clock, and an energy timer started over it.
class EnergyClock : public testing::Test {
  protected:
    // Both folders are redirected before the game state is created, so loading works on the
    // temporary ones.
    void SetUp() override {
        previous_ = storage::SetDataFolderOverride(folders_ / "data");
        store_.SetFolder(folders_ / "cloud");
        state_ = &progress::CreateGameStateObject(e_, &store_);
        // The lambda reads now_ at each call, so a test moves the clock by assigning to it.
        state_->clock = [this] { return now_; };
        // Loading may take several frames. The limit of ten turns a load that never finishes into
        // a failure instead of an endless loop.
        for (int i = 0; i < 10 && !state_->isGameLoaded; ++i) e_.Frame(kEnergyFrame);
        ASSERT_TRUE(state_->isGameLoaded);
    }
    void TearDown() override { storage::SetDataFolderOverride(previous_); }

    // The scene starts with the timer `elapsed` seconds after the last refill step.
    progress::EnergyTimer& StartTimer(std::int32_t energy, std::int64_t elapsed,
                                      float step = 300.f) {
        state_->energy = energy;
        state_->maxEnergy = 20;
        state_->lastEnergyTime = static_cast<std::int32_t>(now_ - elapsed);
        // Zero marks the state as not saved, which is what Saved() looks at.
        state_->lastSaveTime = 0;
        engine::SceneObject& o = e_.CreateObject("EnergyTimer");
        engine::SceneObject& countdown = e_.CreateObject("Timer", &o);
        // Starts hidden, so a visible countdown in a test was switched on by the timer.
        countdown.SetActive(false);
        label_ = &countdown.AddComponent<uikit::Label>();
        auto& timer = o.AddComponent<progress::EnergyTimer>();
        // The fields are filled in after the component is added, so no frame may run before
        // StartTimer returns.
        timer.timeToNextEnergy = step;
        timer.timer = &countdown;
        timer.TMP = label_;
        return timer;
    }
    bool Saved() const { return state_->lastSaveTime != 0; }

    engine::LogCapture quiet_;
    testing_support::TempFolder folders_;
    std::optional<std::filesystem::path> previous_;
    // Declared before the engine and so destroyed after it, since the game state in the engine was
    // given a pointer to this store.
    platform::CloudStore store_;
    engine::Engine e_;
    progress::MainManager* state_ = nullptr;
    uikit::Label* label_ = nullptr;
    std::int32_t now_ = kEnergyNow;
};

struct CatchUpCase {
    const char* name;
    std::int32_t energy;
    std::int64_t elapsed;
    float step;
    std::int32_t energyAfterFirstFrame;
    float remainingAfterFirstFrame;  // about, after one frame; NAN: not looked at (full)
    bool stamped;                    // lastEnergyTime moved to now
    bool saved;
    bool countdownShown;
};

class CatchUp : public EnergyClock, public testing::WithParamInterface<CatchUpCase> {};

TEST_P(CatchUp, TheClosedTimeRefillsAndTheFirstFrameFollows) {
    const CatchUpCase& c = GetParam();
    progress::EnergyTimer& timer = StartTimer(c.energy, c.elapsed, c.step);
    // One frame covers both the catch-up and the first countdown step, so the expected values
    // include the two together.
    e_.Frame(kEnergyFrame);
    EXPECT_EQ(state_->energy, c.energyAfterFirstFrame);
    if (!std::isnan(c.remainingAfterFirstFrame)) {
        EXPECT_NEAR(timer.timeRemaining(), c.remainingAfterFirstFrame, 0.05f);
    }
    // Moving the stamp to now goes with a restarted count. If it moved while part of a step was
    // already used, that part would be lost.
    EXPECT_EQ(state_->lastEnergyTime == kEnergyNow, c.stamped);
    EXPECT_EQ(Saved(), c.saved);
    EXPECT_EQ(timer.timer->activeSelf(), c.countdownShown);
    EXPECT_LE(state_->energy, state_->maxEnergy);
}

// The catch-up adds whole steps: 650 / 300 gives 2, so 10 becomes 12. With 100 seconds gone no
// energy is added and the old stamp stays, because those seconds still count: 300 - 100 leaves
// 200, less one frame. Ten years would be over a million steps, cut to the maximum of 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatchUp,
    testing::Values(
        // 18 + 650/300 = 20.17: at the ceiling, the countdown hides.
        CatchUpCase{"EighteenAfter650", 18, 650, 300.f, 20, NAN, false, true, false},
        // 10 -> 12 by the catch-up, and the first frame takes the overdue step: 13.
        CatchUpCase{"TenAfter650", 10, 650, 300.f, 13, 300.f, true, true, true},
        // Exactly one step: no catch-up (strict), the first frame adds one.
        CatchUpCase{"TenAfterExactly300", 10, 300, 300.f, 11, 300.f, true, true, true},
        CatchUpCase{"TenAfter100", 10, 100, 300.f, 10, 200.f - kEnergyFrame, false, true, true},
        // At the ceiling the timer neither counts nor saves.
        CatchUpCase{"FullStaysUnsaved", 20, 650, 300.f, 20, 300.f, false, false, false},
        // A year back: no year-long wait, count from now.
        CatchUpCase{"ClockAYearBack", 10, -31536000, 300.f, 10, 300.f - kEnergyFrame, true, true,
                    true},
        // Ten years on: the ceiling, never more.
        CatchUpCase{"TenYearsOn", 0, 315360000, 300.f, 20, NAN, false, true, false},
        // The step the content gives counts, not a fixed 300: 400 of 600 seconds leave 200.
        CatchUpCase{"ContentStep600", 10, 400, 600.f, 10, 200.f - kEnergyFrame, false, true, true}),
    [](const testing::TestParamInfo<CatchUpCase>& info) { return std::string(info.param.name); });

TEST_F(EnergyClock, TheCountdownRefillsOneStepAndRestampsTheClock) {
    progress::EnergyTimer& timer = StartTimer(10, 0);
    e_.Frame(kEnergyFrame);
    // One frame has passed, so just under 300 seconds remain. The whole seconds are 299, and the
    // text shows one more, 5:00.
    EXPECT_EQ(label_->text, "5:00");
    // Moving the clock does not refill by itself; it makes the new stamp differ from the old one.
    now_ = kEnergyNow + 300;
    // 300 seconds at 0.25 per frame are 1200 frames, and ten more leave room for rounding. The
    // loop stops on the frame that refills, so the checks below see the state right after it.
    for (int i = 0; i < 1210 && state_->energy == 10; ++i) e_.Frame(0.25f);
    EXPECT_EQ(state_->energy, 11);
    EXPECT_EQ(state_->lastEnergyTime, kEnergyNow + 300);
    EXPECT_NEAR(timer.timeRemaining(), 300.f, 0.3f);
    EXPECT_FALSE(timer.timerIsRunning);
}

TEST_F(EnergyClock, ThePausedGameDoesNotRefill) {
    progress::EnergyTimer& timer = StartTimer(10, 0);
    e_.Frame(kEnergyFrame);
    e_.time().SetScale(0.f);
    // These frames add up to 500 seconds, more than a full step, but at scale zero none of it may
    // count.
    for (int i = 0; i < 2000; ++i) e_.Frame(0.25f);
    EXPECT_EQ(state_->energy, 10);
    EXPECT_GT(timer.timeRemaining(), 299.f);
}

TEST_F(EnergyClock, NothingHappensBeforeSetUp) {
    state_->isGameLoaded = false;
    // 100000 seconds are 333 steps, enough to fill the energy from zero. The timer must hold this
    // back until the game is loaded, then apply it in the next frame.
    StartTimer(0, 100000);
    e_.Frame(kEnergyFrame);
    EXPECT_EQ(state_->energy, 0) << "no saved time to count from yet";
    EXPECT_FALSE(Saved());
    state_->isGameLoaded = true;
    e_.Frame(kEnergyFrame);
    EXPECT_EQ(state_->energy, 20);
}

struct CountdownCase {
    float seconds;
    const char* text;
};
class CountdownText : public testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownText, ShowsOneSecondAhead) {
    char text[32];
    progress::EnergyTimer::FormatCountdown(GetParam().seconds, text);
    EXPECT_STREQ(text, GetParam().text);
}

// The fraction is dropped and one second added: 59.5 becomes 59, then 60, shown as 1:00. Minutes
// do not roll over into hours, so 3599 gives 60:00.
INSTANTIATE_TEST_SUITE_P(Cases, CountdownText,
                         testing::Values(CountdownCase{300.f, "5:01"}, CountdownCase{59.5f, "1:00"},
                                         CountdownCase{0.f, "0:01"}, CountdownCase{119.f, "2:00"},
                                         CountdownCase{3599.f, "60:00"}));

}  // namespace
