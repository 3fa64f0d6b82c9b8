/*
 * Offers a resurrection by two routes that end in the same Ressurect call: coins are checked,
 * deducted and saved here at once, while the ad route hands over a callback for later. Enabled
 * settles which options the panel has when it opens, and Frame keeps the price and the ad button's
 * state current.
 */
#include "shop/BuyLifes.h"

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/uikit/Button.h"
#include "host/uikit/RectTransform.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "services/RewardedAdsManager.h"
#include "ui/NumberText.h"
#include "ui/WidgetManager.h"

namespace shop {

void BuyLifes::Created() {
    gameFlowManager = engine().Find<run::GameFlowManager>();
    mainManager = engine().Find<progress::MainManager>();
    widgetManager = engine().Find<ui::WidgetManager>();
    rewardedAdsManager = engine().Find<services::RewardedAdsManager>();
}

void BuyLifes::Handles(engine::HandleVisitor& map) {
    map(TMPdiamonds);
    map(BuyForAdButton);
    map(BuyForStarsButton);
}

void BuyLifes::Enabled() {
    // The advertisement pays for the first resurrection of a run only.
    if (gameFlowManager && gameFlowManager->ressurectsCount > 0)
        if (engine::SceneObject* b = BuyForAdButton.Get(); b && b->activeSelf()) {
            // The active check above keeps the move from repeating while the button stays hidden:
            // ad at -100 and stars at -200 give -150, but a second pass would give -125.
            b->SetActive(false);
            CloseTheGap(*b);
        }
}

void BuyLifes::CloseTheGap(const engine::SceneObject& adButton) {
    engine::SceneObject* stars = BuyForStarsButton.Get();
    auto* starsRect = stars ? stars->GetComponent<uikit::RectTransform>() : nullptr;
    const auto* adRect = adButton.GetComponent<uikit::RectTransform>();
    if (starsRect == nullptr || adRect == nullptr) return;
    starsRect->anchoredPosition.y =
        (starsRect->anchoredPosition.y + adRect->anchoredPosition.y) * 0.5f;
}

void BuyLifes::Frame() {
    uikit::Label* label = TMPdiamonds.Get();
    if (gameFlowManager && label != nullptr)
        ui::ShowNumber(*label, gameFlowManager->priceForHeart, shownPrice_);
    // Asked each frame, because an ad can finish loading while the panel is open.
    if (engine::SceneObject* b = BuyForAdButton.Get()) {
        const services::RewardedAdsManager* ads = rewardedAdsManager.Get();
        const bool canPay = ads != nullptr && ads->CanOffer();
        if (auto* button = b->GetComponent<uikit::Button>()) button->interactable = canPay;
    }
}

void BuyLifes::BuyLifesForDiamonds() {
    progress::MainManager* main = mainManager.Get();
    run::GameFlowManager* flow = gameFlowManager.Get();
    if (!main || !flow) return;
    // Paid only for a resurrection still on offer: a second press must not take the price again.
    if (!flow->isOfferOpen()) {
        engine::Log("BuyLifes: no resurrection is on offer; nothing is charged");
        return;
    }
    // The stars balance pays here: with 30 stars and a price of 50 the shop opens and nothing is
    // taken, while exactly 50 is enough.
    if (main->stars < flow->priceForHeart) {
        if (widgetManager) widgetManager->SetDiamondsShop(true);
        return;
    }
    // The payment is deducted and saved before the run resumes.
    main->stars = core::Utils::AddSaturated(main->stars, -flow->priceForHeart);
    main->SaveData();
    flow->Ressurect();
}

void BuyLifes::BuyLifesForAd() {
    services::RewardedAdsManager* ads = rewardedAdsManager.Get();
    if (ads == nullptr) {
        engine::Log("BuyLifes: no rewarded ads in this game; the resurrection is not offered");
        return;
    }
    // Captured as a handle and checked on use, since the run's flow may be gone by the time the ad
    // ends; then nothing happens.
    engine::Handle<run::GameFlowManager> flow = gameFlowManager;
    // Paid only when the ad is watched to the end; a skipped or failed ad leaves the panel as
    // it is.
    ads->ShowAd(
        [flow] {
            if (run::GameFlowManager* f = flow.Get()) f->Ressurect();
        },
        "resurrection");
}

}  // namespace shop
