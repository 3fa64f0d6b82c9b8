#pragma once

#include <string>

#include "host/engine/Engine.h"
#include "host/platform/AdService.h"

namespace progress {
class MainManager;
}

namespace services {

class BannerAdsManager;
class InterstitialAdsManager;
class RewardedAdsManager;

// Starts the advertising service, then has the three ad components load their units. With
// ads switched off (`noAds`) the service is never started. The saved `noAds` is known only once
// the game state has been set up, so the start waits for that.
class AdsInitializer : public engine::ComponentOf<AdsInitializer>,
                       public platform::AdsInitializationListener {
  public:
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    engine::Handle<RewardedAdsManager> rewardedAdsManager;
    engine::Handle<InterstitialAdsManager> interstitialAdsManager;
    engine::Handle<BannerAdsManager> bannerAdsManager;
    engine::Handle<progress::MainManager> mainManager;

    void InitializeAds();

    void OnInitializationComplete() override;
    void OnInitializationFailed(platform::AdsInitializationError error,
                                std::string_view message) override;

  protected:
    void Created() override;
    void Frame() override;
    void Destroyed() override;

  private:
    bool started_ = false;
};

}  // namespace services
