#pragma once

#include <cstdint>
#include <optional>

#include "host/engine/Component.h"
#include "host/engine/Handle.h"
#include "host/engine/SceneObject.h"
#include "host/uikit/Label.h"

namespace progress {
class MainManager;
}
namespace run {
class GameFlowManager;
}
namespace services {
class RewardedAdsManager;
}
namespace ui {
class WidgetManager;
}

namespace shop {

// The resurrection panel shown after a death: resurrect for `priceForHeart` coins, or, for the
// first resurrection of a run, for a rewarded advertisement. The advertisement option is shown
// disabled while it cannot pay (ads switched off, or no ad to show).
class BuyLifes : public engine::ComponentOf<BuyLifes> {
  public:
    // The label showing the price.
    engine::Handle<uikit::Label> TMPdiamonds;
    engine::Handle<engine::SceneObject> BuyForAdButton;
    // The stars option: alone once the advertisement is gone, it moves to the middle of the
    // place the two shared, so the card has no hole.
    engine::Handle<engine::SceneObject> BuyForStarsButton;

    void BuyLifesForDiamonds();
    void BuyLifesForAd();

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Created() override;
    void Enabled() override;
    void Frame() override;

  private:
    void CloseTheGap(const engine::SceneObject& adButton);

    engine::Handle<run::GameFlowManager> gameFlowManager;
    engine::Handle<progress::MainManager> mainManager;
    engine::Handle<ui::WidgetManager> widgetManager;
    engine::Handle<services::RewardedAdsManager> rewardedAdsManager;
    std::optional<std::int32_t> shownPrice_;
};

}  // namespace shop
