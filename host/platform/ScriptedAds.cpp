/*
 * Plays an ad service whose results are set in advance. The calls that ask something of the
 * service are written to calls as text, then answered according to fields such as
 * initializationSucceeds and outcome. Answers are posted to mail_ and go out when Poll delivers
 * them, so a test decides when they arrive. A unit has to be loaded after a successful Initialize
 * before Show can succeed.
 */
#include "host/platform/ScriptedAds.h"

#include <algorithm>
#include <utility>

namespace platform {

void ScriptedAds::Initialize(std::string_view gameId, bool testMode,
                             AdsInitializationListener* listener) {
    calls.push_back("initialize " + std::string(gameId) + (testMode ? " test" : ""));
    // Set even without a listener, and a failing call also undoes an earlier success.
    initialized_ = initializationSucceeds;
    if (listener == nullptr) return;
    if (initializationSucceeds)
        mail_.Post(listener, [listener] { listener->OnInitializationComplete(); });
    else
        mail_.Post(listener, [listener] {
            listener->OnInitializationFailed(AdsInitializationError::InternalError,
                                             "scripted failure");
        });
}

void ScriptedAds::Load(std::string_view unit, AdsLoadListener* listener) {
    calls.push_back("load " + std::string(unit));
    // The call is recorded, but without a listener the unit is not marked as loaded.
    if (listener == nullptr) return;
    // An owned copy, since the posted calls run after the caller's view may have ended.
    std::string u(unit);
    if (!initialized_)
        mail_.Post(listener, [listener, u] {
            listener->OnAdFailedToLoad(u, AdsLoadError::Initialize, "not initialised");
        });
    else if (!Fills(unit))
        mail_.Post(listener, [listener, u] {
            listener->OnAdFailedToLoad(u, AdsLoadError::NoFill, "no fill");
        });
    else {
        loaded_.insert(u);
        mail_.Post(listener, [listener, u] { listener->OnAdLoaded(u); });
    }
}

bool ScriptedAds::IsReady(std::string_view unit) const {
    return initialized_ && loaded_.contains(unit);
}

void ScriptedAds::Show(std::string_view unit, AdsShowListener* listener) {
    calls.push_back("show " + std::string(unit));
    if (listener == nullptr) return;
    std::string u(unit);
    // A unit that is not ready fails just like the ShowFails outcome, with the same error. Either
    // way this comes before the erase, so a loaded unit stays loaded.
    if (outcome == Outcome::ShowFails || !IsReady(unit)) {
        mail_.Post(listener, [listener, u] {
            listener->OnShowFailure(u, AdsShowError::NotReady, "scripted show failure");
        });
        return;
    }
    // With consumeOnShow every show needs a new load; without it one load serves any number of
    // shows.
    if (consumeOnShow) loaded_.erase(u);
    mail_.Post(listener, [listener, u] { listener->OnShowStart(u); });
    // The start is already posted, so the listener sees an ad that begins and never reports an
    // end.
    if (outcome == Outcome::Never) return;
    const auto state = outcome == Outcome::Skipped   ? AdsShowCompletionState::Skipped
                       : outcome == Outcome::Unknown ? AdsShowCompletionState::Unknown
                                                     : AdsShowCompletionState::Completed;
    // For the unit "gift" this reports "gift_other", which lets a test check that a listener
    // compares the unit it is told about.
    const std::string reported = outcome == Outcome::CompletedForAnotherUnit ? u + "_other" : u;
    mail_.Post(
        listener, [listener, reported, state] { listener->OnShowComplete(reported, state); },
        1 + completionDelayPolls);
}

void ScriptedAds::BannerSetPosition(BannerPosition position) {
    calls.push_back(position == BannerPosition::BottomCenter ? "banner position bottom"
                                                             : "banner position top");
}

void ScriptedAds::BannerLoad(std::string_view unit, BannerLoadCallbacks callbacks) {
    calls.push_back("banner load " + std::string(unit));
    // One error covers both causes, a service that is not initialised and a unit without fill.
    if (initialized_ && Fills(unit)) {
        if (callbacks.loaded) mail_.Post(this, std::move(callbacks.loaded));
    } else if (callbacks.error) {
        mail_.Post(this, [error = std::move(callbacks.error)] { error("no banner fill"); });
    }
}

void ScriptedAds::BannerShow(std::string_view unit, BannerShowCallbacks callbacks) {
    calls.push_back("banner show " + std::string(unit));
    // Shown whether or not a banner was loaded; a test that cares about the order can read it from
    // calls.
    bannerVisible = true;
    if (callbacks.shown) mail_.Post(this, std::move(callbacks.shown));
}

void ScriptedAds::BannerHide() {
    calls.push_back("banner hide");
    bannerVisible = false;
}

// The time is ignored: delays here are counted in polls, not in seconds.
void ScriptedAds::Poll(double) {
    mail_.Deliver();
}

std::size_t ScriptedAds::Count(std::string_view call) const {
    // Compares whole entries, so "show" alone does not count "show gift".
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

}  // namespace platform
