#pragma once

#include "host/engine/Engine.h"

namespace content {

// The menu's backdrop, still: the sky and hills, the sun, the two big trees and the lawn in front
// of them, fitted to the screen.
void AddMenuBackdrop(engine::Engine& e);

// The main menu's backdrop and its living scenery: the character on the lawn, the drifting
// leaves, the swaying plants and trees and the glowing sun (ui::MenuScenery moves them).
void AddMenuScenery(engine::Engine& e);

}  // namespace content
