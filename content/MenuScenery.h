#pragma once

#include "host/engine/Engine.h"

namespace content {

// The main menu's living scenery in front of its backdrop: the character on the lawn, the
// drifting leaves and the swaying plants (ui::MenuScenery moves them).
void AddMenuScenery(engine::Engine& e);

}  // namespace content
