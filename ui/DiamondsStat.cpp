/*
 * Looks up the main manager once, on the first frame, then passes its diamond count to the label
 * every frame; with either gone, the frame does nothing.
 */
#include "ui/DiamondsStat.h"

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "ui/NumberText.h"

namespace ui {

void DiamondsStat::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
}

void DiamondsStat::Frame() {
    const progress::MainManager* state = mainManager.Get();
    uikit::Label* label = TMP.Get();
    if (state == nullptr || label == nullptr) return;
    ShowNumber(*label, state->diamonds, shown_);
}

}  // namespace ui
