/*
 * Hands the current score to the label through ShowNumber every frame, with shown_ carried between
 * calls; a missing game flow or label skips the frame.
 */
#include "ui/ScoreStat.h"

#include "host/engine/Engine.h"
#include "run/GameFlowManager.h"
#include "ui/NumberText.h"

namespace ui {

void ScoreStat::FirstFrame() {
    gameFlowManager = engine().Find<run::GameFlowManager>();
}

void ScoreStat::Frame() {
    const run::GameFlowManager* flow = gameFlowManager.Get();
    uikit::Label* label = TMP.Get();
    if (flow == nullptr || label == nullptr) return;
    ShowNumber(*label, flow->score, shown_);
}

}  // namespace ui
