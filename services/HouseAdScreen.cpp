#include "services/HouseAdScreen.h"

#include <cmath>
#include <string>

#include "host/platform/HouseAds.h"
#include "ui/NumberText.h"

namespace services {
namespace {

// Does nothing for a missing object or one already in the wanted state, so it can be called every
// frame.
void SetOn(engine::Handle<engine::SceneObject>& o, bool on) {
    if (engine::SceneObject* p = o.Get(); p != nullptr && p->activeSelf() != on) p->SetActive(on);
}

}  // namespace

platform::HouseAds* HouseAdScreen::House() {
    // Looked at again only when another service is installed.
    static std::uint64_t seen = 0;
    static platform::HouseAds* house = nullptr;
    if (platform::AdServiceGeneration() != seen) {
        seen = platform::AdServiceGeneration();
        house = dynamic_cast<platform::HouseAds*>(&platform::Ads());
    }
    return house;
}

void HouseAdScreen::Frame() {
    platform::HouseAds* houseAds = House();
    if (houseAds == nullptr) {
        if (open_) Shut();
        SetOn(banner, false);
        return;
    }
    const auto& showing = houseAds->showing();
    if (showing && !open_) Open();
    if (!showing && open_) Shut();
    UpdateBanner();
    if (!open_) return;
    // A scene load under the card let go of every hold; the card is still up.
    engine().time().Hold(kHold);

    engine::Input& input = engine().input();
    const bool escape = input.ActionDown(engine::Action::Back);
    // Enter presses Close once it shows; before that it must not skip a rewarded ad.
    const bool enter = input.ActionDown(engine::Action::Confirm);
    // Nothing else hears a key while the card is up.
    input.DropKeysThisFrame();
    ++framesShown_;

    const double left = houseAds->SecondsToClose();
    const bool closable = left <= 0.0;
    const bool rewarded = showing->format == platform::HouseAds::Format::Rewarded;
    const int seconds = static_cast<int>(std::ceil(left));
    if (uikit::Label* count = TMPcount.Get()) ui::ShowNumber(*count, seconds, shownCount_);
    if (closable != closable_ || shownSkipSeconds_ < 0) {
        closable_ = closable;
        SetOn(countdown, !closable);
        SetOn(closeButton, closable);
        SetOn(rewardEarned, closable && rewarded);
        SetOn(skipButton, !closable && rewarded);
    }
    if (rewarded && !closable && seconds != shownSkipSeconds_) {
        shownSkipSeconds_ = seconds;
        if (text::LocalizationBinding* skip = TMPskip.Get())
            skip->SetArguments({std::to_string(seconds)});
    }
    if (escape || (enter && closable)) Close();
}

void HouseAdScreen::Open() {
    open_ = true;
    framesShown_ = 0;
    engine().time().Hold(kHold);
    shownCount_.reset();
    shownSkipSeconds_ = -1;
    closable_ = false;
    ShowCard(House()->showing()->card);
    SetOn(adPanel, true);
}

void HouseAdScreen::Shut() {
    open_ = false;
    SetOn(adPanel, false);
    engine().time().Release(kHold);
}

int HouseAdScreen::CardFor(int turn) const {
    if (cards.empty()) return -1;
    const int count = static_cast<int>(cards.size());
    const int first = ((turn % count) + count) % count;
    int standIn = -1;
    for (int step = 0; step < count; ++step) {
        const int i = (first + step) % count;
        const Card& card = cards[static_cast<std::size_t>(i)];
        if (!card.isOpen) {
            if (standIn < 0) standIn = i;
        } else if (card.isOpen()) {
            return i;
        }
    }
    // Every offer is closed and nothing stands in: the turn's own card rather than none.
    return standIn >= 0 ? standIn : first;
}

void HouseAdScreen::ShowCard(int index) {
    if (cards.empty()) return;
    const std::size_t shown = static_cast<std::size_t>(CardFor(index));
    shownCard_ = static_cast<int>(shown);
    for (std::size_t i = 0; i < cards.size(); ++i) SetOn(cards[i].art, i == shown);
    if (text::LocalizationBinding* t = TMPtitle.Get()) t->SetEntry(cards[shown].title);
    if (text::LocalizationBinding* b = TMPbody.Get()) b->SetEntry(cards[shown].body);
}

void HouseAdScreen::UpdateBanner() {
    platform::HouseAds* houseAds = House();
    const bool visible = houseAds->bannerVisible();
    SetOn(banner, visible);
    if (!visible || cards.empty()) return;
    const double now = engine().time().realTime();
    if (bannerCardShown_ >= 0 && now - bannerCardSince_ >= bannerCardSeconds) {
        // On to the next card that is open; turns that would land on the same one are passed.
        for (std::size_t i = 0; i < cards.size(); ++i) {
            houseAds->NextBannerCard();
            if (CardFor(houseAds->bannerCard()) != bannerCardShown_) break;
        }
        bannerCardSince_ = now;
    }
    // Asked every frame: an offer closes while the banner is up (the map is bought, the skin
    // shop opens) and its card gives way at once.
    const int card = CardFor(houseAds->bannerCard());
    if (card == bannerCardShown_) return;
    bannerCardShown_ = card;
    bannerCardSince_ = now;
    for (std::size_t i = 0; i < bannerIcons.size(); ++i)
        SetOn(bannerIcons[i], static_cast<int>(i) == card);
    if (text::LocalizationBinding* t = TMPbanner.Get())
        t->SetEntry(cards[static_cast<std::size_t>(card)].banner);
}

void HouseAdScreen::Close() {
    platform::HouseAds* houseAds = House();
    if (!open_ || houseAds == nullptr) return;
    houseAds->Close();
    // If the service still shows an ad after the request, the card stays up and the game stays
    // paused.
    if (!houseAds->showing()) Shut();
}

void HouseAdScreen::Click() {
    if (platform::HouseAds* houseAds = House()) houseAds->Click();
}

void HouseAdScreen::BannerClick() {
    if (platform::HouseAds* houseAds = House()) houseAds->BannerClick();
}

}  // namespace services
