/*
 * Gives back energy over time by changing the game state's energy and lastEnergyTime and saving
 * after each change. Nothing is counted until the state is loaded; then one catch-up accounts for
 * the time away, and from there each frame runs the countdown down and adds one energy when it is
 * used up. The label is rewritten only when the text would differ.
 */
#include "progress/EnergyTimer.h"

#include <cmath>
#include <cstdio>

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"

namespace progress {

void EnergyTimer::Created() {
    mainManager = engine().Find<MainManager>();
}

float EnergyTimer::StepSeconds() const {
    // A zero or negative step from the content would refill without end.
    return timeToNextEnergy > 0.f ? timeToNextEnergy : 300.f;
}

void EnergyTimer::FirstFrame() {
    if (!mainManager.alive()) mainManager = engine().Find<MainManager>();
    timerIsRunning = true;
    timeRemaining_ = StepSeconds();
    // When set-up has not finished by now, Frame does the catch-up on its first pass with a loaded
    // state.
    if (const MainManager* state = mainManager.Get(); state && state->isGameLoaded) CatchUp();
}

void EnergyTimer::CatchUp() {
    caughtUp_ = true;
    MainManager* state = mainManager.Get();
    if (state == nullptr || state->energy >= state->maxEnergy) return;

    const std::int32_t now = state->Now();
    // Widened before subtracting, so two distant 32-bit times can't overflow.
    std::int64_t elapsed = static_cast<std::int64_t>(now) - state->lastEnergyTime;
    if (elapsed < 0) {
        // The clock went back: count from now rather than wait out the jump.
        engine::Log("EnergyTimer: the clock is behind the last refill; counting from now");
        elapsed = 0;
        state->lastEnergyTime = now;
    }
    const double step = StepSeconds();
    // With a step of 300 and 120 seconds gone, 180 remain on the countdown.
    timeRemaining_ = static_cast<float>(step - static_cast<double>(elapsed));
    if (step < static_cast<double>(elapsed)) {
        // With energy 5, a step of 300 and 700 seconds gone, filled is 7.33 and energy becomes 7.
        // The ceiling is tested while the value is still a double, so a huge gap never reaches the
        // narrowing cast.
        const double filled = static_cast<double>(elapsed) / step + state->energy;
        state->energy =
            filled >= state->maxEnergy ? state->maxEnergy : static_cast<std::int32_t>(filled);
    }
    state->SaveData();
}

void EnergyTimer::Frame() {
    if (!mainManager.alive()) mainManager = engine().Find<MainManager>();
    MainManager* state = mainManager.Get();
    // Before set-up the state holds no saved times yet: nothing to count from.
    if (state == nullptr || !state->isGameLoaded) return;
    if (!caughtUp_) CatchUp();
    engine::SceneObject* countdown = timer.Get();
    // At the ceiling the countdown stands still, and it goes on from the same value once energy
    // drops.
    counting_ = state->energy < state->maxEnergy;
    if (counting_) {
        if (countdown != nullptr && !countdown->activeSelf()) countdown->SetActive(true);
        if (timeRemaining_ > 0.f) {
            timeRemaining_ -= engine().time().frameDelta();
        } else {
            state->energy = core::Utils::AddSaturated(state->energy, 1);
            state->lastEnergyTime = state->Now();
            state->SaveData();
            timeRemaining_ = StepSeconds();
            timerIsRunning = false;
        }
        DisplayTime(timeRemaining_);
    } else if (countdown != nullptr && countdown->activeSelf()) {
        countdown->SetActive(false);
    }
}

std::int64_t EnergyTimer::FormatCountdown(float seconds, char (&out)[32]) {
    // 59.5 seconds left gives t = 60.5, so the text is "1:00" and the result 60. Both parts are
    // floored before printing, because "%.0f" alone would round 1.9 minutes up to 2.
    const double t = static_cast<double>(seconds) + 1.0;
    const double minutes = std::floor(t / 60.0);
    const double secs = std::floor(std::fmod(t, 60.0));  // keeps the sign of t
    std::snprintf(out, sizeof out, "%.0f:%02.0f", minutes, secs);
    return static_cast<std::int64_t>(minutes) * 60 + static_cast<std::int64_t>(secs);
}

void EnergyTimer::ShowCountdown(uikit::Label& label, float seconds,
                                std::optional<std::int64_t>& shown) {
    char text[32];
    const std::int64_t whole = FormatCountdown(seconds, text);
    // An empty `shown` equals no number, so the first call always writes the label. After that
    // 299.9 and 299.2 both give 300, and the second leaves the label alone.
    if (shown == whole) return;
    shown = whole;
    label.SetText(text);
}

void EnergyTimer::DisplayTime(float seconds) {
    if (uikit::Label* label = TMP.Get()) ShowCountdown(*label, seconds, shownSeconds_);
}

void EnergyTimer::Handles(engine::HandleVisitor& map) {
    map(TMP);
    map(timer);
    map(mainManager);
}

}  // namespace progress
