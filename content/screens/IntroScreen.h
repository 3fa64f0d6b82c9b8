#pragma once

#include "host/engine/Engine.h"

namespace ui {
class Intro;
class WidgetManager;
}  // namespace ui

namespace content::panels {
class ScenePanels;
}

namespace content::screens {

// The pack the story tells.
inline constexpr const char* kStoryPack = "story";

// The story's screen over the main menu (its layout in content/panels/Intro.json): the dusk
// forest that zooms in at the end, the Princess at the bottom left and the Witch at the top
// right, each with a speech bubble, both off until they first speak.
::ui::Intro& BuildIntro(panels::ScenePanels& panels, ::ui::WidgetManager& widgets);

}  // namespace content::screens
