#pragma once

#include "host/engine/Engine.h"

namespace content {

// One screen that shows the backend working: a tile block, a sprite of each kind, a label, a
// button that sends a panel in and out, a slider, and a burst of particles.
void RegisterTestbedScene(engine::Engine& engine);

}  // namespace content
