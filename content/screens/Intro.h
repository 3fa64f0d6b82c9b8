#pragma once

#include "host/engine/Engine.h"

namespace ui {
class Intro;
class WidgetManager;
}  // namespace ui

namespace content::screens {

// The pack the story tells.
inline constexpr const char* kStoryPack = "story";

// The story's screen over the main menu, on a canvas of its own under the leaves: the dusk
// forest that zooms in at the end, the Princess at the bottom left and the Witch at the top
// right, each with a speech bubble, both off until they first speak.
::ui::Intro& BuildIntro(engine::Engine& e, ::ui::WidgetManager& widgets);

}  // namespace content::screens
