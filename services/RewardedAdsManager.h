#pragma once

#include <functional>
#include <string>

#include "host/engine/Engine.h"
#include "host/platform/AdService.h"

namespace progress {
class MainManager;
}

namespace services {

// Shows a rewarded ad and runs the requester's reward once the ad has been watched to the
// end. Only the latest request is paid, once.
class RewardedAdsManager : public engine::ComponentOf<RewardedAdsManager>,
                           public platform::AdsLoadListener,
                           public platform::AdsShowListener {
  public:
    std::string _androidAdUnitId = "Rewarded_Android";
    std::string _iOSAdUnitId = "Rewarded_iOS";
    std::string _adUnitId = "Rewarded_Android";
    std::function<void()> rewardCallback;
    engine::Handle<progress::MainManager> mainManager;

    void LoadAd();
    // `reward` runs when the ad was completed; `rewardName` says what it pays, for the log.
    void ShowAd(std::function<void()> reward, std::string_view rewardName = "reward");
    // An ad can be shown now (the service is up and has one for our unit).
    bool IsAdReady() const;
    // A rewarded option can be offered: ads are on and one is ready.
    bool CanOffer() const;

    void OnAdLoaded(std::string_view unit) override;
    void OnAdFailedToLoad(std::string_view unit, platform::AdsLoadError error,
                          std::string_view message) override;
    void OnShowFailure(std::string_view unit, platform::AdsShowError error,
                       std::string_view message) override;
    void OnShowStart(std::string_view) override {}
    void OnShowClick(std::string_view) override {}
    void OnShowComplete(std::string_view unit, platform::AdsShowCompletionState state) override;

  protected:
    void Created() override;
    void Destroyed() override;

  private:
    std::string rewardName_;
};

}  // namespace services
