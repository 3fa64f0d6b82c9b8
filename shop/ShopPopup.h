#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace progress {
class MainManager;
}
namespace ui {
class WidgetManager;
}

namespace shop {

// What the shop popups share: the game state and the screen manager, found before the first
// frame and again whenever they are gone, since a button may reach a popup before its first
// frame or after a scene load.
class ShopPopup : public engine::Component {
  public:
    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FirstFrame() override { FindParts(); }
    // A popup that reads more components finds them here too, after these.
    virtual void FindParts();

    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<ui::WidgetManager> widgetManager;
};

}  // namespace shop
