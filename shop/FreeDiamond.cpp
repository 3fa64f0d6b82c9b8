/*
 * Runs the countdown to the next free reward and swaps the claim button with the timer. The first
 * frame with a loaded save derives timeLeft from the saved claim time; after that it falls by
 * frame time, until GetCoins resets it and passes the request to the diamonds shop.
 */
#include "shop/FreeDiamond.h"

#include <cmath>

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "shop/DiamondsShop.h"

namespace shop {

void FreeDiamond::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
    diamondsShop = engine().Find<DiamondsShop>();
}

void FreeDiamond::Show(engine::Handle<engine::SceneObject>& object, bool shown) {
    // Frame calls this repeatedly, so the object is touched only when its state differs.
    if (engine::SceneObject* o = object.Get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void FreeDiamond::Frame() {
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    progress::MainManager* state = mainManager.Get();
    timeLeft -= engine().time().frameDelta();
    if (state == nullptr || !state->isGameLoaded) {
        // The saved time is not known yet: nothing to claim, nothing to count.
        isActive_ = false;
        Show(getFree, false);
        Show(timer, false);
        return;
    }
    if (!isLoaded_) {
        // Whole seconds in 64 bits: epoch seconds in a float are off by minutes.
        const std::int64_t now = state->Now();
        // Uncorrected, the wait would exceed the full period: last 900 and now 500 would leave
        // 2200 seconds instead of 1800.
        if (now < state->lastTimeFreeDiamonds) {
            engine::Log("FreeDiamond: the clock is behind the last free reward; counting from now");
            state->lastTimeFreeDiamonds = static_cast<std::int32_t>(now);
        }
        // With a wait of 1800, a last reward at 9000 and now at 10000, 800 seconds are left. Zero
        // or less makes the reward claimable at once.
        const std::int64_t left = std::llround(timeToNextCoins) + state->lastTimeFreeDiamonds - now;
        timeLeft = static_cast<float>(left);
        isLoaded_ = true;
    }
    isActive_ = timeLeft <= 0.f;
    Show(getFree, isActive_);
    Show(timer, !isActive_);
    if (isActive_) return;
    uikit::Label* label = TMPTimer.Get();
    if (label == nullptr) return;
    const auto seconds = static_cast<std::int64_t>(std::floor(timeLeft));
    // The text is rebuilt only when the whole second changes.
    if (shownSeconds_ == seconds) return;
    shownSeconds_ = seconds;
    label->SetText(core::Utils::TimeToString(timeLeft));
}

void FreeDiamond::GetCoins() {
    if (!isActive_) return;
    // The countdown restarts at the request; the saved time moves only when the ad pays.
    timeLeft = timeToNextCoins;
    isActive_ = false;
    if (!diamondsShop.alive()) diamondsShop = engine().Find<DiamondsShop>();
    if (DiamondsShop* shop = diamondsShop.Get()) shop->GetFreeDiamonds();
}

void FreeDiamond::Handles(engine::HandleVisitor& map) {
    map(getFree);
    map(timer);
    map(TMPTimer);
    map(mainManager);
    map(diamondsShop);
}

}  // namespace shop
