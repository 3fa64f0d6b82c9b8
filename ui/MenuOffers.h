#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace progress {
class MainManager;
}
namespace shop {
class CollectedManager;
}

namespace ui {

class WidgetManager;

// In the main menu, once the game state is set up: shows what set-up gave or offered (the
// welcome-back coins through the reward popup, the daily reward popup).
class MenuOffers : public engine::ComponentOf<MenuOffers> {
  public:
    static constexpr const char* kCoinSprite = "star";

  protected:
    void Frame() override;

  private:
    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<shop::CollectedManager> collectedManager;
    engine::Handle<WidgetManager> widgetManager;
};

}  // namespace ui
