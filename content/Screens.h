#pragma once

#include <string>
#include <vector>

#include "host/anim/Animator.h"
#include "host/engine/Engine.h"

namespace pickups {
class AbilityManager;
}
namespace run {
class GameFlowManager;
class LevelManager;
}  // namespace run
namespace ui {
class WidgetManager;
}
namespace content::panels {
class ScenePanels;
}

namespace content {

// The screens of each scene, on canvases over the world: built from the panel files of
// content/panels, then wired here by element name to the components that read and drive them.
struct SceneScreens {
    ui::WidgetManager* widgets = nullptr;
    anim::Animator* leaves = nullptr;
    panels::ScenePanels* panels = nullptr;
};

SceneScreens BuildLoadingScreens(engine::Engine& e);
// The ids of the maps the picker offers, in its order.
std::vector<std::string> MapIds();
SceneScreens BuildMainMenuScreens(engine::Engine& e);
SceneScreens BuildGameScreens(engine::Engine& e);
// Binds the game screens' buttons and counters to the run: the resurrection choices, the
// restart, the way home, the pause menu's exit and the ability panel.
void ConnectGameScreens(const SceneScreens& screens, run::GameFlowManager& flow,
                        run::LevelManager& loader, pickups::AbilityManager& abilities);

}  // namespace content
