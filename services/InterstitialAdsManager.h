/*
 * Declares a component that is itself the ad service's listener for both loading and showing, so
 * results come back to the object that made the request. It must withdraw from the service before
 * it goes away, which Destroyed does.
 */
#pragma once

#include <string>

#include "host/engine/Engine.h"
#include "host/platform/AdService.h"

namespace progress {
class MainManager;
}

namespace services {

// Shows the full-screen ad between runs, and loads the next one at once.
class InterstitialAdsManager : public engine::ComponentOf<InterstitialAdsManager>,
                               public platform::AdsLoadListener,
                               public platform::AdsShowListener {
  public:
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    // Empty until Created copies in one of the two ids above, so LoadAd and ShowAd belong after
    // it.
    std::string _adUnitId;
    engine::Handle<progress::MainManager> mainManager;

    void LoadAd();
    void ShowAd();

    void OnAdLoaded(std::string_view unit) override;
    void OnAdFailedToLoad(std::string_view unit, platform::AdsLoadError error,
                          std::string_view message) override;
    void OnShowFailure(std::string_view unit, platform::AdsShowError error,
                       std::string_view message) override;
    void OnShowStart(std::string_view) override {}
    void OnShowClick(std::string_view) override {}
    // Completion needs no action, since ShowAd has already asked for the next ad.
    void OnShowComplete(std::string_view, platform::AdsShowCompletionState) override {}

  protected:
    void Created() override;
    void Destroyed() override;
};

}  // namespace services
