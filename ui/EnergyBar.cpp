/*
 * Shows the player's energy on a slider and as a count, with an optional countdown beside it.
 * FirstFrame finds the managers and sets the slider's range; Frame then copies the state across,
 * runs ShowCountdown and picks the endless wording, the endless sign or the count. The remembered
 * shown_ key spares the label a rewrite while nothing changes.
 */
#include "ui/EnergyBar.h"

#include <cstdio>

#include "host/engine/Engine.h"
#include "progress/EnergyTimer.h"
#include "progress/MainManager.h"

namespace ui {

void EnergyBar::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
    energyTimer = engine().Find<progress::EnergyTimer>();
    if (const progress::MainManager* state = mainManager.Get())
        if (uikit::Slider* bar = slider.Get())
            bar->SetMaxValue(static_cast<float>(state->maxEnergy));
}

void EnergyBar::Frame() {
    const progress::MainManager* state = mainManager.Get();
    if (state == nullptr) return;
    const bool isEndless = state->hasEndlessEnergy;
    if (uikit::Slider* bar = slider.Get())
        bar->SetValue(static_cast<float>(isEndless ? state->maxEnergy : state->energy));
    // Called ahead of the returns below, so the countdown is kept up to date in endless mode too.
    ShowCountdown();
    text::LocalizationBinding* words = endless.Get();
    if (isEndless && words != nullptr) {
        words->SetEntry("Translates", "energy_endless");
        // The words take the place of the count in the same label, so the key is forgotten and the
        // count is written afresh when endless energy ends.
        shown_.reset();
        return;
    }
    if (words != nullptr && !words->entry().empty()) words->SetEntry("");
    uikit::Label* label = TMP.Get();
    if (label == nullptr) return;
    // Rewritten only when what it shows changes.
    const std::int64_t key = isEndless ? kEndlessKey
                                       : (static_cast<std::int64_t>(state->energy) << 32) ^
                                             static_cast<std::uint32_t>(state->maxEnergy);
    if (shown_ == key) return;
    shown_ = key;
    if (isEndless) {
        label->SetText(kEndlessSign);  // no room for a word beside the icon
        return;
    }
    // Two 11-character numbers, the slash and the terminator need 24 bytes at most.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%d", static_cast<int>(state->energy),
                  static_cast<int>(state->maxEnergy));
    label->SetText(buffer);
}

void EnergyBar::ShowCountdown() {
    engine::SceneObject* shown = timer.Get();
    if (shown == nullptr) return;
    const progress::EnergyTimer* clock = energyTimer.Get();
    const bool counting = clock != nullptr && clock->counting();
    if (shown->activeSelf() != counting) shown->SetActive(counting);
    if (uikit::Label* label = TMPtimer.Get(); counting && label != nullptr)
        progress::EnergyTimer::ShowCountdown(*label, clock->timeRemaining(), shownTimer_);
}

void EnergyBar::Handles(engine::HandleVisitor& map) {
    map(slider);
    map(TMP);
    map(timer);
    map(TMPtimer);
    map(endless);
    map(mainManager);
    map(energyTimer);
}

}  // namespace ui
