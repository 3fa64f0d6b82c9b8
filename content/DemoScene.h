#pragma once

#include "host/engine/Engine.h"

namespace content {

// A small scene for the headless runner and the frame benchmark: wanderers that drift between
// random points with trigger shapes, a hopper moved by W, A, S, D, and an interface: the title
// and a "Play" button that starts the scene afresh.
void RegisterDemoScene(engine::Engine& engine);
// Builds `count` wanderers into the current scene.
void AddWanderers(engine::Engine& engine, int count);

struct DemoStats {
    int hops = 0;
    int contactsBegun = 0;
};
DemoStats& Demo();

}  // namespace content
