#pragma once

namespace ui {
class WidgetManager;
}
namespace content::panels {
class ScenePanels;
}

namespace content::screens {

// The forest friends (content/panels/GoalsMap.json): a card per goal of the chain, each with
// its animal, and the main menu's button that opens it, showing the current goal's animal.
void BuildGoalsMap(panels::ScenePanels& panels, ::ui::WidgetManager& widgets);

// The new-goal card (content/panels/NewGoal.json): the goal now worked on, its animal on it.
void WireNewGoal(panels::ScenePanels& panels);

}  // namespace content::screens
