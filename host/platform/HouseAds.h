#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/platform/AdMailbox.h"
#include "host/platform/AdService.h"

namespace platform {

// The game's own promotional cards, played as ads. The service decides what is on screen and
// for how long; the game draws it (it reads showing() every frame) and reports the player's
// close and click. Loads fill at once when there is at least one card, and a loaded full-screen
// unit stays loaded across shows, since the cards are on the device.
//  - Rewarded: closable after `rewardedSeconds` of real time, closing then reports completed;
//    a close before that reports skipped.
//  - Interstitial: closable after `interstitialSeconds`; closing reports completed.
//  - Banner: a strip the game draws while bannerVisible().
class HouseAds final : public AdService {
  public:
    enum class Format { Rewarded, Interstitial, Banner };

    struct Settings {
        double rewardedSeconds = 5.0;
        double interstitialSeconds = 2.0;
        // Every load fails (ads without fill, to see the failure paths).
        bool failLoads = false;
        // The units this service serves and what they are.
        std::map<std::string, Format, std::less<>> units;
        // How many cards there are to show; none means no fill.
        int cards = 0;
    };

    struct Showing {
        std::string unit;
        Format format = Format::Interstitial;
        int card = 0;
        double startedAt = 0.0;
    };

    explicit HouseAds(Settings settings);

    void Initialize(std::string_view gameId, bool testMode,
                    AdsInitializationListener* listener) override;
    bool IsInitialized() const override { return initialized_; }
    void Load(std::string_view unit, AdsLoadListener* listener) override;
    void Show(std::string_view unit, AdsShowListener* listener) override;
    bool IsReady(std::string_view unit) const override;
    void BannerSetPosition(BannerPosition position) override { bannerPosition_ = position; }
    void BannerLoad(std::string_view unit, BannerLoadCallbacks callbacks) override;
    void BannerShow(std::string_view unit, BannerShowCallbacks callbacks) override;
    void BannerHide() override;
    void Poll(double realTime) override;
    void Forget(const void* listener) override;

    // The ad on screen, if any.
    const std::optional<Showing>& showing() const { return showing_; }
    // Real seconds until the close control takes effect (0: closable, completed on close).
    double SecondsToClose() const;
    bool CanClose() const { return showing_ && SecondsToClose() <= 0.0; }
    // The player's close: completed when the time is up; for a rewarded ad, skipped before.
    // An interstitial cannot be closed early.
    void Close();
    // The player pressed the card.
    void Click();

    bool bannerVisible() const { return bannerVisible_; }
    int bannerCard() const { return bannerCard_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    void BannerClick();
    // Moves the banner to its next card (the game calls it on a timer).
    void NextBannerCard();

  private:
    std::optional<Format> FormatOf(std::string_view unit) const;
    bool Fills() const { return !settings_.failLoads && settings_.cards > 0; }

    Settings settings_;
    AdMailbox mail_;
    bool initialized_ = false;
    double now_ = 0.0;
    std::set<std::string, std::less<>> loaded_;
    std::optional<Showing> showing_;
    AdsShowListener* showListener_ = nullptr;
    int nextCard_ = 0;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    int bannerCard_ = 0;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    BannerShowCallbacks bannerCallbacks_;
};

}  // namespace platform
