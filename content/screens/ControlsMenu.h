#pragma once

namespace content::panels {
class ScenePanels;
}

namespace content::screens {

// The controls page of every scene, opened from the settings: its rows wired to the controls
// component, which sits on the page.
void BuildControlsMenu(panels::ScenePanels& panels);

}  // namespace content::screens
