#pragma once

#include <functional>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/Drawable.h"
#include "host/render/Renderer.h"
#include "host/render/UiOverlay.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace render {

// The engine's draw step: walks the active scene objects, lets every drawable add its items
// through the main camera, each at the depth its object stands at (its own y, or its depth
// group's), and hands the list to the renderer, then the interface (every active
// root canvas, see UiOverlay), then the overlays. Each is a list of its own, drawn over the ones
// before it.
class SceneDrawer {
  public:
    using Overlay = std::function<void(DrawList& list, const FrameView& view)>;

    // Installs itself as the engine's draw step; removes itself when destroyed.
    SceneDrawer(engine::Engine& engine, Renderer& renderer);
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    Color clearColor = Color::Hex(0x1d3b2a);
    // Off: the interface is not drawn (its list is submitted empty).
    bool drawInterface = true;

    // Each overlay gets a list of its own, drawn over the scene and the overlays before it.
    void AddOverlay(Overlay overlay);

    // Collects and draws one frame (what the engine's draw step calls).
    void Draw();

    // What the scene showed in the last frame drawn.
    const DrawList& SceneList() const { return scene; }
    // What the interface showed in the last frame drawn, as screen items.
    const DrawList& InterfaceList() const { return interfaceList; }
    UiOverlay& Interface() { return interface; }

    // The view of the main camera; false (and the default view) when there is none.
    static bool ViewOf(const engine::Engine& engine, FrameView& view);
    // Fills `list` with the scene as the view sees it.
    static void Collect(const engine::Engine& engine, const FrameView& view, DrawList& list);
    // The world rectangle the view shows on the engine's screen.
    static DrawContext ContextOf(const engine::Engine& engine, const FrameView& view);

  private:
    engine::Engine& engine;
    Renderer& renderer;
    DrawList scene;
    UiOverlay interface;
    DrawList interfaceList;
    std::vector<Overlay> overlays;
    std::vector<DrawList> overlayLists;
    bool toldNoCamera = false;
};

}  // namespace render
