#pragma once

#include <vector>

#include "host/render/DrawList.h"
#include "host/uikit/UiDrawItem.h"

namespace engine {
class Engine;
}

namespace uikit {

// Puts what the interface shows into a drawing list as screen items in canvas units, the
// form every renderer draws over the world: images as sprites (plain images as rectangles),
// labels as labels, each canvas on the layer of its sort order. `scratch` is reused between
// frames so a steady frame allocates nothing.
//
// Not carried over: clip rectangles and partial fills (no screen of the game uses them yet).
void AppendInterface(engine::Engine& engine, render::DrawList& list,
                     std::vector<UiDrawItem>& scratch);

// One item, for callers that collect themselves.
void AppendItem(const UiDrawItem& item, render::DrawList& list);

}  // namespace uikit
