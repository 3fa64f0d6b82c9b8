#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/engine/Engine.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"

namespace platform {
class HouseAds;
}

namespace services {

// Plays the house ads on screen: the full-screen card while the service shows a rewarded ad or
// an interstitial, and the banner strip while the service shows the banner. While a card is up
// it holds time and the game takes no input (the card's canvas is over everything and the keys
// stop here); whatever else held time before the card still holds it after.
class HouseAdScreen : public engine::ComponentOf<HouseAdScreen> {
  public:
    // What one card shows: its texts (entries of the string table) and its art group, and
    // whether its offer is open to the player now. A card without the test offers nothing and
    // stands in when no other card is open.
    struct Card {
        std::string title;
        std::string body;
        std::string banner;
        engine::Handle<engine::SceneObject> art;
        std::function<bool()> isOpen;
    };

    // Runs before the interface and the game, so the keys are taken before anyone reads them.
    static constexpr int kExecutionOrder = -2000;
    static constexpr std::string_view kHold = "ad card";
    int ExecutionOrder() const override { return kExecutionOrder; }

    std::vector<Card> cards;
    // Real seconds a banner card stays before the next one.
    float bannerCardSeconds = 12.f;

    engine::Handle<engine::SceneObject> adPanel;
    engine::Handle<text::LocalizationBinding> TMPtitle;
    engine::Handle<text::LocalizationBinding> TMPbody;
    // The seconds left, on a disc, while the ad cannot be closed yet.
    engine::Handle<engine::SceneObject> countdown;
    engine::Handle<uikit::Label> TMPcount;
    // The greyed close of a rewarded ad before its time ("reward after N s"): closing skips.
    engine::Handle<engine::SceneObject> skipButton;
    engine::Handle<text::LocalizationBinding> TMPskip;
    // The close once the time is up; for a rewarded ad with the reward line above it.
    engine::Handle<engine::SceneObject> closeButton;
    engine::Handle<engine::SceneObject> rewardEarned;

    engine::Handle<engine::SceneObject> banner;
    // The banner's icon of each card, in the cards' order.
    std::vector<engine::Handle<engine::SceneObject>> bannerIcons;
    engine::Handle<text::LocalizationBinding> TMPbanner;

    // The player's close and click (bound to the controls).
    void Close();
    void Click();
    void BannerClick();

    bool isShowing() const { return open_; }
    // The card shown for the service's turn `turn`: that card if its offer is open, else the
    // next one in turn that is, else one that offers nothing; -1 with no cards.
    int CardFor(int turn) const;
    // The card on the full-screen ad and on the banner; -1 when none is shown.
    int shownCard() const { return open_ ? shownCard_ : -1; }
    int bannerCardShown() const { return bannerCardShown_; }
    std::uint64_t framesShown() const { return framesShown_; }

  protected:
    void Frame() override;

  private:
    // The installed service when it is the house ads; the card is drawn for no other.
    static platform::HouseAds* House();
    void Open();
    void Shut();
    void ShowCard(int index);
    void UpdateBanner();

    bool open_ = false;
    std::optional<std::int32_t> shownCount_;
    int shownSkipSeconds_ = -1;
    bool closable_ = false;
    int shownCard_ = -1;
    int bannerCardShown_ = -1;
    double bannerCardSince_ = 0.0;
    std::uint64_t framesShown_ = 0;
};

}  // namespace services
