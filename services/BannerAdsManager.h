#pragma once

#include <string>

#include "host/engine/Engine.h"
#include "host/platform/AdService.h"

namespace progress {
class MainManager;
}

namespace ui {
class WidgetManager;
}

namespace services {

// The banner: loaded once the service is up, shown on the scene it belongs to (the main menu)
// and hidden elsewhere and while the story or a dialog box is told over the menu, and kept
// hidden while ads are switched off.
class BannerAdsManager : public engine::ComponentOf<BannerAdsManager> {
  public:
    platform::BannerPosition _bannerPosition = platform::BannerPosition::BottomCenter;
    std::string _androidAdUnitId = "Banner_Android";
    std::string _iOSAdUnitId = "Banner_iOS";
    std::string _adUnitId;
    engine::Handle<progress::MainManager> mainManager;
    // The scene the banner is shown on; never over a run.
    std::string bannerScene = "MainMenu";

    void LoadBanner();
    bool isShown() const { return shown_; }

  protected:
    void FirstFrame() override;
    void Frame() override;

  private:
    // The story or a dialog box covers the menu down to its bottom edge.
    bool StoryOnScreen();
    void ShowBannerAd();
    void HideBannerAd();

    engine::Handle<ui::WidgetManager> widgetManager;
    bool loaded_ = false;
    bool shown_ = false;
};

}  // namespace services
