#include "progress/DaysInRowTimer.h"

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "progress/QuestManager.h"

namespace progress {

void DaysInRowTimer::FirstFrame() {
    questManager = engine().Find<QuestManager>();
}

void DaysInRowTimer::Frame() {
    uikit::Label* label = TMPtimer.Get();
    if (!label) return;
    const float left = questManager ? questManager->timeLeft : 0.f;
    // SetText keeps the same text without a new allocation most frames.
    label->SetText(left <= 0.f ? "00:00:00" : core::Utils::SecondsToHM(left));
}

}  // namespace progress
