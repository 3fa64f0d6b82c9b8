/*
 * Keeps loading apart from showing. The load callback only records that a banner is ready; Frame
 * then works out whether one is wanted and calls the service only when that differs from shown_.
 */
#include "services/BannerAdsManager.h"

#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "ui/WidgetManager.h"

namespace services {

void BannerAdsManager::FirstFrame() {
    _adUnitId = _androidAdUnitId;
    platform::Ads().BannerSetPosition(_bannerPosition);
    mainManager = engine().Find<progress::MainManager>();
}

void BannerAdsManager::LoadBanner() {
    // The service may answer before our first frame; the unit must be set by then.
    if (_adUnitId.empty()) _adUnitId = _androidAdUnitId;
    // A handle rather than a plain pointer, since the answer may come after this component is
    // destroyed; Get then yields null and the callback stops.
    engine::Handle<BannerAdsManager> self = this;
    platform::BannerLoadCallbacks callbacks;
    callbacks.loaded = [self] {
        engine::Log("Banner loaded");
        BannerAdsManager* b = self.Get();
        if (b == nullptr) return;
        b->loaded_ = true;
        if (b->mainManager) b->mainManager->isBannerAdsLoaded = true;
    };
    callbacks.error = [](std::string_view message) {
        engine::LogWarning("Banner Error: " + std::string(message));
    };
    platform::Ads().BannerLoad(_adUnitId, std::move(callbacks));
}

void BannerAdsManager::Frame() {
    const progress::MainManager* main = mainManager.Get();
    // Tested every frame, so switching ads off also takes down a banner that is already up.
    if (main != nullptr && main->noAds) {
        HideBannerAd();
        return;
    }
    // For example, on the menu with a loaded banner this is true and the banner is shown once. A
    // dialog opening makes it false and hides it, and closing the dialog shows it again without
    // another load.
    const bool wanted = loaded_ && main != nullptr &&
                        engine().scenes().activeName() == bannerScene && !StoryOnScreen();
    if (wanted && !shown_)
        ShowBannerAd();
    else if (!wanted && shown_)
        HideBannerAd();
}

bool BannerAdsManager::StoryOnScreen() {
    // Found on first use and again whenever the handle has died. With no widget manager, no story
    // counts as being on screen.
    if (!widgetManager.alive()) widgetManager = engine().Find<ui::WidgetManager>();
    const ui::WidgetManager* w = widgetManager.Get();
    if (w == nullptr) return false;
    for (const ui::WidgetManager::Panel* p : {&w->Intro, &w->Dialog})
        if (p->alive() && (*p)->activeInHierarchy()) return true;
    return false;
}

void BannerAdsManager::ShowBannerAd() {
    shown_ = true;
    // The game does nothing when the banner is clicked, shown or hidden.
    platform::Ads().BannerShow(_adUnitId, {});
}

void BannerAdsManager::HideBannerAd() {
    if (!shown_) return;
    shown_ = false;
    platform::Ads().BannerHide();
}

}  // namespace services
