#pragma once

namespace content::panels {
class ScenePanels;
}

namespace content::screens {

// How many language buttons the settings popup has (content/panels/SettingsMenu.json).
inline constexpr int kLanguageButtons = 5;

// The settings popup of every scene: its switches and language buttons wired to the settings
// and language components, which sit on the popup.
void BuildSettingsMenu(panels::ScenePanels& panels);

}  // namespace content::screens
