/*
 * Keeps the state of at most one full-screen ad and, apart from it, one banner. Initialize has to
 * come first; then Load marks a unit as loaded, Show puts it on screen and Close takes it off.
 * Results are not reported from inside these calls but posted to mail_, which Poll delivers. Poll
 * also sets the clock that closing times are measured on, so both reports and countdowns stand
 * still without it.
 */
#include "host/platform/HouseAds.h"

#include <utility>

namespace platform {

HouseAds::HouseAds(Settings settings) : settings_(std::move(settings)) {}

std::optional<HouseAds::Format> HouseAds::FormatOf(std::string_view unit) const {
    auto it = settings_.units.find(unit);
    if (it == settings_.units.end()) return std::nullopt;
    return it->second;
}

void HouseAds::Initialize(std::string_view, bool, AdsInitializationListener* listener) {
    // The state changes at once and only the report waits, so a Load made right after this call
    // already passes its check.
    initialized_ = true;
    if (listener) mail_.Post(listener, [listener] { listener->OnInitializationComplete(); });
}

void HouseAds::Load(std::string_view unit, AdsLoadListener* listener) {
    if (listener == nullptr) return;
    auto fail = [&](AdsLoadError kind, const char* message) {
        // The unit is copied into the posted call, because the view may no longer be valid when
        // Poll delivers it.
        mail_.Post(listener, [listener, u = std::string(unit), kind, message] {
            listener->OnAdFailedToLoad(u, kind, message);
        });
    };
    const std::optional<Format> format = FormatOf(unit);
    if (!initialized_) return fail(AdsLoadError::Initialize, "the service is not initialised");
    if (!format || *format == Format::Banner)
        return fail(AdsLoadError::InvalidArgument, "no such full-screen unit");
    if (!Fills()) return fail(AdsLoadError::NoFill, "no ad to show");
    // Only known full-screen units get this far, which is why Show can use the result of FormatOf
    // without testing it.
    loaded_.emplace(unit);
    mail_.Post(listener, [listener, u = std::string(unit)] { listener->OnAdLoaded(u); });
}

bool HouseAds::IsReady(std::string_view unit) const {
    return initialized_ && !showing_ && loaded_.contains(unit);
}

void HouseAds::Show(std::string_view unit, AdsShowListener* listener) {
    if (listener == nullptr) return;
    auto fail = [&](AdsShowError kind, const char* message) {
        mail_.Post(listener, [listener, u = std::string(unit), kind, message] {
            listener->OnShowFailure(u, kind, message);
        });
    };
    if (!initialized_) return fail(AdsShowError::NotInitialized, "the service is not initialised");
    if (showing_) return fail(AdsShowError::AlreadyShowing, "an ad is on screen");
    if (!loaded_.contains(unit)) return fail(AdsShowError::NotReady, "the unit is not loaded");
    const Format format = *FormatOf(unit);
    // The start is the time of the last Poll, not of this call.
    showing_ = Showing{std::string(unit), format, nextCard_, now_};
    // Cards take turns: with 3 of them, successive shows use 0, 1, 2 and 0 again. The test keeps
    // the remainder from dividing by zero.
    nextCard_ = settings_.cards > 0 ? (nextCard_ + 1) % settings_.cards : 0;
    showListener_ = listener;
    mail_.Post(listener, [listener, u = std::string(unit)] { listener->OnShowStart(u); });
}

double HouseAds::SecondsToClose() const {
    if (!showing_) return 0.0;
    const double wait = showing_->format == Format::Rewarded ? settings_.rewardedSeconds
                                                             : settings_.interstitialSeconds;
    // A rewarded ad started at 10 with a wait of 5 has 3 seconds left at 12; from 15 on the answer
    // is 0.
    const double left = wait - (now_ - showing_->startedAt);
    return left > 0.0 ? left : 0.0;
}

void HouseAds::Close() {
    if (!showing_) return;
    const bool timeUp = SecondsToClose() <= 0.0;
    if (!timeUp && showing_->format != Format::Rewarded) return;
    const auto state = timeUp ? AdsShowCompletionState::Completed : AdsShowCompletionState::Skipped;
    // This comes before the reset, since the unit is copied out of showing_.
    if (AdsShowListener* l = showListener_)
        mail_.Post(l, [l, u = showing_->unit, state] { l->OnShowComplete(u, state); });
    showing_.reset();
    showListener_ = nullptr;
}

void HouseAds::Click() {
    if (!showing_ || showListener_ == nullptr) return;
    AdsShowListener* l = showListener_;
    mail_.Post(l, [l, u = showing_->unit] { l->OnShowClick(u); });
}

void HouseAds::BannerLoad(std::string_view unit, BannerLoadCallbacks callbacks) {
    const std::optional<Format> format = FormatOf(unit);
    if (!initialized_ || !format || *format != Format::Banner || !Fills()) {
        // The reasons are tested in the same order as the condition above, so the message names
        // the first one that applies.
        const char* why = !initialized_ ? "the service is not initialised"
                          : (!format || *format != Format::Banner) ? "no such banner unit"
                                                                   : "no banner to show";
        if (callbacks.error)
            mail_.Post(this, [error = std::move(callbacks.error), why] { error(why); });
        return;
    }
    bannerLoaded_ = true;
    if (callbacks.loaded) mail_.Post(this, std::move(callbacks.loaded));
}

void HouseAds::BannerShow(std::string_view unit, BannerShowCallbacks callbacks) {
    const std::optional<Format> format = FormatOf(unit);
    // Refusals are silent here, unlike in BannerLoad. A show while the banner is visible is
    // dropped too, so the first callbacks stay in force.
    if (!bannerLoaded_ || !format || *format != Format::Banner || bannerVisible_) return;
    bannerVisible_ = true;
    bannerCallbacks_ = std::move(callbacks);
    if (bannerCallbacks_.shown) mail_.Post(this, bannerCallbacks_.shown);
}

void HouseAds::BannerHide() {
    if (!bannerVisible_) return;
    // bannerLoaded_ stays set, so the banner can be shown again without another load.
    bannerVisible_ = false;
    if (bannerCallbacks_.hidden) mail_.Post(this, bannerCallbacks_.hidden);
}

void HouseAds::BannerClick() {
    if (bannerVisible_ && bannerCallbacks_.clicked) mail_.Post(this, bannerCallbacks_.clicked);
}

void HouseAds::NextBannerCard() {
    if (settings_.cards > 0) bannerCard_ = (bannerCard_ + 1) % settings_.cards;
}

void HouseAds::Poll(double realTime) {
    // The clock moves before delivery, so an ad shown from inside a callback starts at the new
    // time.
    now_ = realTime;
    mail_.Deliver();
}

void HouseAds::Forget(const void* listener) {
    mail_.Forget(listener);
    // The ad itself stays on screen; Close still removes it later but then has nobody to report
    // to.
    if (showListener_ == listener) showListener_ = nullptr;
}

}  // namespace platform
