#pragma once

namespace ui {
class WidgetManager;
}
namespace content::panels {
class ScenePanels;
}

namespace content::screens {

// The reward popup (content/panels/CollectedItem.json): its manager sits on the screen
// manager's object, so the rows can be removed after the popup has faded out.
void WireCollectedItem(panels::ScenePanels& panels, ::ui::WidgetManager& widgets);

}  // namespace content::screens
