#pragma once

#include <string>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"

namespace progress {
class MainManager;
}
namespace run {
class GameFlowManager;
}
namespace ui {
class WidgetManager;
}

namespace shop {

// The resurrection panel shown after a death: resurrect for `priceForHeart` coins, or, for the
// first resurrection of a run, for a rewarded advertisement. Placeholder until the shops are
// built: the panel's widgets are not drawn yet and there is no advertisement service, so the
// advertisement option only writes a log line.
class BuyLifes : public engine::ComponentOf<BuyLifes> {
  public:
    // The price as the panel's label shows it.
    std::string TMPdiamonds;
    engine::Handle<engine::SceneObject> BuyForAdButton;

    void BuyLifesForDiamonds();
    void BuyLifesForAd();

  protected:
    void Created() override;
    void Enabled() override;
    void Frame() override;

  private:
    engine::Handle<run::GameFlowManager> gameFlowManager;
    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<ui::WidgetManager> widgetManager;
};

}  // namespace shop
