/*
 * Holds the engine's time under one named hold while a sequence writes the numbers, and drops it
 * at the end or on disabling.
 */
#include "run/Countdown.h"

#include <string>

#include "host/engine/Engine.h"
#include "ui/WidgetManager.h"

namespace run {

void Countdown::Enabled() {
    widgetManager = engine().Find<ui::WidgetManager>();
    engine().time().Hold(kHold);
    StartSequence(CountDown());
}

void Countdown::Disabled() {
    engine().time().Release(kHold);
}

engine::Sequence Countdown::CountDown() {
    // The number is tested before it shows: 3 gives 3, 2, 1, and zero or less closes at once.
    for (std::int32_t i = count;; --i) {
        if (i <= 0) {
            engine().time().Release(kHold);
            if (ui::WidgetManager* widgets = widgetManager.Get()) widgets->SetCountdown(false);
            co_return;
        }
        if (uikit::Label* label = TMPcount.Get()) label->SetText(std::to_string(i));
        // Real time: the run is paused while the numbers show.
        co_await engine::WaitReal(1.f);
    }
}

}  // namespace run
