#pragma once

#include <cstdint>
#include <string>

#include "shop/ShopPopup.h"

namespace services {
class RewardedAdsManager;
}

namespace shop {

class CollectedManager;

// The diamonds shop popup: every purchase the player cannot afford opens it. Its own offer is
// the free reward for a rewarded ad, paid in coins.
class DiamondsShop : public engine::ComponentOf<DiamondsShop, ShopPopup> {
  public:
    // The coin picture of the reward.
    std::string coinSprite = "coin_gold";
    std::int32_t freeDiamondsCount = 100;

    // Both ask for a rewarded ad that pays the free reward.
    void GetFreeDiamonds();
    void BuyFreeDiamonds();
    void Close();
    // The ad was watched to the end.
    void GetFreeDiamondsCallBack();

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void FindParts() override;

  private:
    engine::Handle<services::RewardedAdsManager> rewardedAdsManager;
    engine::Handle<CollectedManager> collectedManager;
};

}  // namespace shop
