/*
 * Pairs map entries with goals by position on the first frame and copies each goal into its entry,
 * which then draws itself. It runs once, so later progress does not reach the entries from here.
 */
#include "ui/GoalsMap.h"

#include <cstdint>
#include <string>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/GoalManager.h"
#include "progress/MainManager.h"
#include "ui/GoalItem.h"

namespace ui {

void GoalsMap::FirstFrame() {
    goalManager = engine().Find<progress::GoalManager>();
    mainManager = engine().Find<progress::MainManager>();
    const progress::GoalManager* goals = goalManager.Get();
    const progress::MainManager* state = mainManager.Get();
    if (goals == nullptr || state == nullptr) return;
    if (goalItems.size() > goals->goals.size())
        engine::LogError("the goals map has " + std::to_string(goalItems.size()) + " entries for " +
                         std::to_string(goals->goals.size()) +
                         " goals; the extra ones keep their content");
    // Stops at the shorter list. An entry without a GoalItem is skipped but keeps its place, so
    // those after it still get their own goals.
    for (size_t i = 0; i < goalItems.size() && i < goals->goals.size(); ++i) {
        engine::SceneObject* entry = goalItems[i].Get();
        GoalItem* item = entry ? entry->GetComponent<GoalItem>() : nullptr;
        if (item == nullptr) continue;
        item->goal = goals->goals[i];
        // With `currentGoal` at 2, entries 0 and 1 are completed and 2 is not.
        item->isCompleted = static_cast<std::int64_t>(i) < state->currentGoal;
    }
}

}  // namespace ui
