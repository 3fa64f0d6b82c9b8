/*
 * Copies the best score from MainManager to a label each frame; the manager is looked up once, and
 * without it or the label nothing is written.
 */
#include "ui/BestScore.h"

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "ui/NumberText.h"

namespace ui {

void BestScore::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
}

void BestScore::Frame() {
    const progress::MainManager* state = mainManager.Get();
    uikit::Label* label = TMPbestScore.Get();
    if (state == nullptr || label == nullptr) return;
    ShowNumber(*label, state->bestScore, shown_);
}

}  // namespace ui
