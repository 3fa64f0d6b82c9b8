#pragma once

#include <vector>

#include "host/engine/Engine.h"
#include "host/uikit/Canvas.h"
#include "host/uikit/ElementParts.h"
#include "host/uikit/FrameMemo.h"
#include "host/uikit/Rect.h"
#include "host/uikit/RectTransform.h"

// How the interface tree resolves to the screen; shared by layout, touches and drawing.
namespace uikit::tree {

Frame CanvasFrame(const Canvas& canvas);
// The layout rectangle of an element in its parent's rectangle (the parent's own when `rect` is
// null), and where its pivot sits.
Rect ChildRect(const RectTransform* rect, const Rect& parent, engine::Vec2* pivot = nullptr);
// The frame of `object` given its parent's.
Frame ChildFrame(const engine::SceneObject& object, const Frame& parent);
// What the object passes on to its children: its own frame, narrowed by its clip.
Frame ChildClip(const engine::SceneObject& object, const Frame& own);
// The walks' forms of the two above, remembered on each element: an element is worked out again
// only when its own values (anchors, size, transform, appearance, press) or its parent's frames
// changed since the last pass. The answers stay valid until the next call for the same element.
const Frames& CanvasFrames(const Canvas& canvas);
const Frames& FramesOf(const engine::SceneObject& object, const Frames& parent);
// Resolves the chain from the root canvas; false when `object` is under no canvas.
bool Resolve(const engine::SceneObject& object, Frame& out, const Canvas** canvas = nullptr);
const Canvas* RootCanvasOf(const engine::SceneObject& object);
// Active root canvases, lowest sort order first (ties in the order they were made).
void RootCanvases(const engine::Engine& engine, std::vector<Canvas*>& out);
// Screen bounding box of a frame's rectangle.
Rect ScreenBox(const Frame& frame);

}  // namespace uikit::tree
