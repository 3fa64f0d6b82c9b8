/*
 * Fills a slider once, on the first frame, from the quest set; later changes to the set do not
 * move it.
 */
#include "shop/QuestsProgress.h"

#include "host/engine/Engine.h"
#include "progress/QuestManager.h"

namespace shop {

void QuestsProgress::FirstFrame() {
    auto* quests = engine().Find<progress::QuestManager>();
    uikit::Slider* bar = slider.Get();
    if (!quests || !bar) return;
    int passed = 0;
    for (const progress::Quest& q : quests->Set()) passed += q.isPassed ? 1 : 0;
    // With 3 quests of which 2 are passed, the maximum is 3 and the value 2.
    bar->SetMaxValue(static_cast<float>(quests->Set().size()));
    bar->SetValue(static_cast<float>(passed));
}

}  // namespace shop
