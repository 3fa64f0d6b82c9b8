#pragma once

#include <string>
#include <string_view>

#include "host/engine/Engine.h"
#include "host/platform/AdService.h"

namespace progress {
class MainManager;
}

namespace services {

// What the interstitial and rewarded managers share: the unit in use, the game state they
// mark once an ad is loaded, loading, the show-failure line, and dropping the service's
// callbacks when the component goes.
class AdUnitManager : public engine::Component,
                      public platform::AdsLoadListener,
                      public platform::AdsShowListener {
  public:
    std::string _androidAdUnitId;
    std::string _adUnitId;
    engine::Handle<progress::MainManager> mainManager;

    void LoadAd();

    void OnShowFailure(std::string_view unit, platform::AdsShowError error,
                       std::string_view message) override;
    void OnShowStart(std::string_view) override {}
    void OnShowClick(std::string_view) override {}
    void OnShowComplete(std::string_view, platform::AdsShowCompletionState) override {}

  protected:
    AdUnitManager(std::string_view androidUnit, std::string_view unitInUse)
        : _androidAdUnitId(androidUnit), _adUnitId(unitInUse) {}

    void Destroyed() override;
};

}  // namespace services
