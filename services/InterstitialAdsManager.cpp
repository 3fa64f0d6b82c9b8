/*
 * Picks the ad unit for the platform, shows it on request and asks for the next ad in the same
 * call. The service answers later through the callbacks, where a finished load raises a flag on
 * the shared progress object.
 */
#include "services/InterstitialAdsManager.h"

#include "host/engine/Log.h"
#include "progress/MainManager.h"

namespace services {

void InterstitialAdsManager::Created() {
    _adUnitId = platform::RunsOnIos() ? _iOsAdUnitId : _androidAdUnitId;
    mainManager = engine().Find<progress::MainManager>();
}

void InterstitialAdsManager::ShowAd() {
    engine::Log("Showing Ad: " + _adUnitId);
    platform::Ads().Show(_adUnitId, this);
    LoadAd();
}

void InterstitialAdsManager::OnAdLoaded(std::string_view) {
    // Without a progress object the load goes unrecorded.
    if (mainManager) mainManager->isInterstitialAdsLoaded = true;
}

void InterstitialAdsManager::OnAdFailedToLoad(std::string_view unit, platform::AdsLoadError error,
                                              std::string_view message) {
    engine::LogWarning("Error loading Ad Unit: " + std::string(unit) + " - " +
                       std::string(platform::Name(error)) + " - " + std::string(message));
}

}  // namespace services
