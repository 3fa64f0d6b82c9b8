#pragma once

#include <vector>

#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/Rect.h"

// How the interface tree resolves to the screen; shared by layout, touches and drawing.
namespace uikit::tree {

struct Frame {
    Rect rect;                // the element's layout rectangle (its own space)
    engine::Affine toScreen;  // its own space to screen pixels
    float alpha = 1.f;        // inherited from the canvas down
    bool clipped = false;
    Rect clip;  // screen pixels, when clipped
};

Frame CanvasFrame(const Canvas& canvas);
// The frame of `object` given its parent's; the clip passed on to the object's children goes
// into `childClip`.
Frame ChildFrame(const engine::SceneObject& object, const Frame& parent);
Frame ChildClip(const engine::SceneObject& object, const Frame& own);
// Resolves the chain from the root canvas; false when `object` is under no canvas.
bool Resolve(const engine::SceneObject& object, Frame& out, const Canvas** canvas = nullptr);
const Canvas* RootCanvasOf(const engine::SceneObject& object);
// Active root canvases, lowest sort order first (ties in the order they were made).
void RootCanvases(const engine::Engine& engine, std::vector<Canvas*>& out);
// Screen bounding box of a frame's rectangle.
Rect ScreenBox(const Frame& frame);

}  // namespace uikit::tree
