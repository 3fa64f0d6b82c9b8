#pragma once

#include <string>
#include <vector>

#include "host/engine/Engine.h"

namespace content {

// One screen that shows the backend working: a tile block, every picture of the art folder by
// its file name a page at a time, a label, a button that sends a panel in and out, a slider,
// and a burst of particles.
void RegisterTestbedScene(engine::Engine& engine);

// The sprite names of the art folder (its SVG files, with their folders, without ".svg"),
// sorted: what the testbed shows, so it cannot ask for a picture that is not there.
std::vector<std::string> ArtSpriteNames(const std::string& artRoot);

}  // namespace content
