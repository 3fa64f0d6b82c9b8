#pragma once

#include <string>

#include "services/AdUnitManager.h"

namespace services {

// Shows the full-screen ad between runs, and loads the next one at once.
class InterstitialAdsManager : public engine::ComponentOf<InterstitialAdsManager, AdUnitManager> {
  public:
    std::string _iOsAdUnitId = "Interstitial_iOS";

    InterstitialAdsManager() : ComponentOf("Interstitial_Android", "") {}

    void ShowAd();

    void OnAdLoaded(std::string_view unit) override;
    void OnAdFailedToLoad(std::string_view unit, platform::AdsLoadError error,
                          std::string_view message) override;

  protected:
    void Created() override;
};

}  // namespace services
