#pragma once

namespace engine {
class Engine;
}

namespace uikit {

class Canvas;
class RectTransform;

// The layout pass: lists place their pages, sliders their fills, layout groups their children
// (inner groups before outer ones), and components that listen for size changes hear of them.
// It runs before touches are routed and before the interface is collected for drawing, so a
// change made during a frame shows in that frame's picture.
class Layout {
  public:
    // Lays out the canvas of `rect` now, so sizes read right after are current.
    static void Rebuild(RectTransform& rect);
    // Asks for a pass before the next drawing (one runs every frame; this is the polite form
    // of the request and costs nothing extra).
    static void MarkForRebuild(RectTransform& rect);
    static void Run(Canvas& canvas);
    static void RunAll(engine::Engine& engine);
};

}  // namespace uikit
