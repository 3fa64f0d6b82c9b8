/*
 * Holds the ad service back until the game state is loaded, then starts it with the id and test
 * flag set on the component. Created makes the first attempt and Frame keeps trying until one has
 * been made. The service answers through the listener methods, and only a successful answer sets
 * the ad components loading.
 */
#include "services/AdsInitializer.h"

#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "services/BannerAdsManager.h"
#include "services/InterstitialAdsManager.h"
#include "services/RewardedAdsManager.h"

namespace services {

void AdsInitializer::Created() {
    mainManager = engine().Find<progress::MainManager>();
    if (mainManager && mainManager->isGameLoaded) InitializeAds();
}

void AdsInitializer::Frame() {
    if (!started_ && mainManager && mainManager->isGameLoaded) InitializeAds();
    // Polled on real time because a full-screen card can set the game's time scale to zero.
    platform::Ads().Poll(engine().time().realTime());
}

void AdsInitializer::Destroyed() {
    // InitializeAds handed the service a plain pointer to this component, which must not be called
    // once the component is gone.
    platform::Ads().Forget(static_cast<platform::AdsInitializationListener*>(this));
}

void AdsInitializer::InitializeAds() {
    // Set before the noAds test, so a start skipped for that reason also counts as made and Frame
    // does not repeat it.
    started_ = true;
    if (!mainManager || mainManager->noAds) return;
    _gameId = platform::RunsOnIos() ? _iOSGameId : _androidGameId;
    platform::Ads().Initialize(_gameId, _testMode, this);
}

void AdsInitializer::OnInitializationComplete() {
    engine::Log("Ads initialization complete.");
    if (RewardedAdsManager* r = rewardedAdsManager.Get()) r->LoadAd();
    if (InterstitialAdsManager* i = interstitialAdsManager.Get()) i->LoadAd();
    if (BannerAdsManager* b = bannerAdsManager.Get()) b->LoadBanner();
}

void AdsInitializer::OnInitializationFailed(platform::AdsInitializationError error,
                                            std::string_view message) {
    // Ads switched off (--ads off, a build without them) are a choice, not a fault.
    engine::LogAt(error == platform::AdsInitializationError::Disabled ? engine::LogLevel::Info
                                                                      : engine::LogLevel::Warning,
                  "Ads initialization failed: " + std::string(platform::Name(error)) + " - " +
                      std::string(message));
}

}  // namespace services
