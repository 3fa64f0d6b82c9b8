/*
 * Holds one pending reward between a request to watch an ad and the service's report on it. ShowAd
 * stores the callback with its log name and starts the ad; OnShowComplete checks the report, pays
 * and asks for the next ad. CanOffer lets a button reflect the same noAds switch that ShowAd
 * tests.
 */
#include "services/RewardedAdsManager.h"

#include <utility>

#include "host/engine/Log.h"
#include "progress/MainManager.h"

namespace services {

void RewardedAdsManager::Created() {
    mainManager = engine().Find<progress::MainManager>();
    _adUnitId = _androidAdUnitId;
}

bool RewardedAdsManager::IsAdReady() const {
    return platform::Ads().IsInitialized() && platform::Ads().IsReady(_adUnitId);
}

bool RewardedAdsManager::CanOffer() const {
    // A const method cannot renew the stored handle, so a dead one means a fresh search for this
    // call only.
    const progress::MainManager* state =
        mainManager.alive() ? mainManager.Get() : engine().Find<progress::MainManager>();
    return state != nullptr && !state->noAds && IsAdReady();
}

void RewardedAdsManager::ShowAd(std::function<void()> reward, std::string_view rewardName) {
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    // Switched off in the settings after the service was up: its ads are still loaded, but
    // none is shown and nothing is paid.
    if (mainManager && mainManager->noAds) {
        engine::Log("Rewarded ads are switched off: no ad for " + std::string(rewardName));
        // Drops an earlier unpaid request too.
        rewardCallback = nullptr;
        return;
    }
    // Stored before Show, so a report that arrives during that call already finds its reward.
    rewardCallback = std::move(reward);
    rewardName_ = rewardName;
    platform::Ads().Show(_adUnitId, this);
}

void RewardedAdsManager::OnAdLoaded(std::string_view unit) {
    engine::Log("Ad Loaded: " + std::string(unit));
    if (mainManager) mainManager->isRewardedAdsLoaded = true;
}

void RewardedAdsManager::OnAdFailedToLoad(std::string_view unit, platform::AdsLoadError error,
                                          std::string_view message) {
    engine::LogWarning("Error loading Ad Unit " + std::string(unit) + ": " +
                       std::string(platform::Name(error)) + " - " + std::string(message));
}

void RewardedAdsManager::OnShowComplete(std::string_view unit,
                                        platform::AdsShowCompletionState state) {
    if (unit != _adUnitId || state != platform::AdsShowCompletionState::Completed) return;
    engine::Log("Rewarded ad completed");
    // Taken out before it runs: one watch pays one reward, even if the service reports twice.
    std::function<void()> reward = std::move(rewardCallback);
    rewardCallback = nullptr;
    engine::Log("Reward: " + (reward ? rewardName_ : std::string("none")));
    // Runs after the member is cleared, so a reward that itself asks for another ad keeps its new
    // callback.
    if (reward) reward();
    platform::Ads().Load(_adUnitId, this);
}

}  // namespace services
