#pragma once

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
namespace uikit {
class Label;
}

namespace content {

// The screens of each scene, on canvases over the world. Every panel the scene's screen
// manager switches is made here and handed to it; those whose inside a later part of the game
// fills have their frame, title and a way out.
struct SceneScreens {
    ui::WidgetManager* widgets = nullptr;
    anim::Animator* leaves = nullptr;
};

SceneScreens BuildLoadingScreens(engine::Engine& e);
SceneScreens BuildMainMenuScreens(engine::Engine& e);
SceneScreens BuildGameScreens(engine::Engine& e);
// Binds the game screens' buttons and counters to the run: the resurrection choices, the
// restart, the way home, the pause menu's exit and the ability panel.
void ConnectGameScreens(const SceneScreens& screens, run::GameFlowManager& flow,
                        run::LevelManager& loader, pickups::AbilityManager& abilities);

// A label showing a number (score, stars...), for the counters; in the game's heavy outlined
// figures over the world.
uikit::Label& NumberLabel(engine::Engine& e, engine::SceneObject& parent, const char* name,
                          float fontSize, engine::Vec2 anchor, engine::Vec2 at, engine::Vec2 size);

}  // namespace content
