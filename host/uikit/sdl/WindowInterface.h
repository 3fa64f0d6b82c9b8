#pragma once

#include <vector>

#include "host/uikit/TextMeasure.h"
#include "host/uikit/UiDrawItem.h"

namespace engine {
class Engine;
}
namespace render {
class SceneDrawer;
}
namespace text {
class SdlTextRenderer;
}

namespace uikit {

// Shows the interface in the desktop window while alive: its canvases are drawn over the world
// by the scene drawer, and labels measure themselves with the window's font. Make it after the
// drawer and end it before the window.
class WindowInterface {
  public:
    WindowInterface(engine::Engine& engine, render::SceneDrawer& drawer,
                    text::SdlTextRenderer& fonts);
    ~WindowInterface();
    WindowInterface(const WindowInterface&) = delete;
    WindowInterface& operator=(const WindowInterface&) = delete;

  private:
    std::vector<UiDrawItem> items;
    TextMeasurer previousMeasurer;
};

}  // namespace uikit
