#pragma once

#include <functional>
#include <string>

#include "services/AdUnitManager.h"

namespace services {

// Shows a rewarded ad and runs the requester's reward once the ad has been watched to the
// end. Only the latest request is paid, once.
class RewardedAdsManager : public engine::ComponentOf<RewardedAdsManager, AdUnitManager> {
  public:
    std::string _iOSAdUnitId = "Rewarded_iOS";
    std::function<void()> rewardCallback;

    RewardedAdsManager() : ComponentOf("Rewarded_Android", "Rewarded_Android") {}

    // `reward` runs when the ad was completed; `rewardName` says what it pays, for the log.
    void ShowAd(std::function<void()> reward, std::string_view rewardName = "reward");
    // An ad can be shown now (the service is up and has one for our unit).
    bool IsAdReady() const;
    // A rewarded option can be offered: ads are on and one is ready.
    bool CanOffer() const;

    void OnAdLoaded(std::string_view unit) override;
    void OnAdFailedToLoad(std::string_view unit, platform::AdsLoadError error,
                          std::string_view message) override;
    void OnShowComplete(std::string_view unit, platform::AdsShowCompletionState state) override;

  protected:
    void Created() override;

  private:
    std::string rewardName_;
};

}  // namespace services
