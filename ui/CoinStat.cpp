/*
 * Shows the stars of the current run by reading GameFlowManager each frame; without it or the
 * label, the frame does nothing.
 */
#include "ui/CoinStat.h"

#include "host/engine/Engine.h"
#include "run/GameFlowManager.h"
#include "ui/NumberText.h"

namespace ui {

void CoinStat::FirstFrame() {
    gameFlowManager = engine().Find<run::GameFlowManager>();
}

void CoinStat::Frame() {
    const run::GameFlowManager* flow = gameFlowManager.Get();
    uikit::Label* label = TMP.Get();
    if (flow == nullptr || label == nullptr) return;
    ShowNumber(*label, flow->stars, shown_);
}

}  // namespace ui
