/*
 * Puts MainManager's star count on a label each frame, unlike CoinStat, which shows the run's; a
 * missing manager or label skips the frame.
 */
#include "ui/CoinsStat.h"

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "ui/NumberText.h"

namespace ui {

void CoinsStat::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
}

void CoinsStat::Frame() {
    const progress::MainManager* state = mainManager.Get();
    uikit::Label* label = TMP.Get();
    if (state == nullptr || label == nullptr) return;
    ShowNumber(*label, state->stars, shown_);
}

}  // namespace ui
