#pragma once

#include "host/engine/Engine.h"

namespace ui {
class TutorialManager;
class WidgetManager;
}  // namespace ui

namespace content {

namespace panels {
class ScenePanels;
}

// The tutorial's panel on the game canvas (its layout in content/panels/Tutorial.json): a spotlight
// that follows the character and, inside it, one overlay for each lesson ("SwipeUp", "SwipeLeft",
// "SwipeRight"), switched off until the tutorial shows them. Each dims the play area around the
// character, loops a hand swiping the way to go and names the swipe and its key. Nothing in it
// takes touches, so the swipe made over it reaches the game.
engine::SceneObject& BuildTutorialPanel(panels::ScenePanels& panels, ::ui::WidgetManager& widgets);
// Hands the panel's spotlight and overlays, in lesson order, to the tutorial.
void ConnectTutorial(const ::ui::WidgetManager& widgets, ::ui::TutorialManager& tutorial);

// The lit circle around the character, in world units (a tile is 4).
inline constexpr float kTutorialSpotlightUnits = 5.f;

}  // namespace content
