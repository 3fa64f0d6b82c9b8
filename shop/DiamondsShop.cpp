/*
 * Gives a fixed coin reward for a completed rewarded ad. Both request methods lead to one ShowAd
 * call, whose callback credits the stars, stamps the claim time, saves and then opens the popup.
 * FindParts runs first on each of these paths, so handles that have died are looked up again.
 */
#include "shop/DiamondsShop.h"

#include "core/Utils.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "services/RewardedAdsManager.h"
#include "shop/CollectedManager.h"
#include "ui/WidgetManager.h"

namespace shop {

void DiamondsShop::FindParts() {
    ShopPopup::FindParts();
    if (!rewardedAdsManager.alive())
        rewardedAdsManager = engine().Find<services::RewardedAdsManager>();
    if (!collectedManager.alive()) collectedManager = engine().Find<CollectedManager>();
}

void DiamondsShop::GetFreeDiamonds() {
    FindParts();
    services::RewardedAdsManager* ads = rewardedAdsManager.Get();
    if (ads == nullptr) {
        engine::Log("DiamondsShop: no rewarded ads in this game; the free reward is not paid");
        return;
    }
    // The shop may be destroyed while the ad plays; the handle then yields null and no reward is
    // paid.
    engine::Handle<DiamondsShop> self = this;
    ads->ShowAd(
        [self] {
            if (DiamondsShop* shop = self.Get()) shop->GetFreeDiamondsCallBack();
        },
        "free coins");
}

void DiamondsShop::BuyFreeDiamonds() {
    GetFreeDiamonds();
}

void DiamondsShop::Close() {
    FindParts();
    if (ui::WidgetManager* widgets = widgetManager.Get()) widgets->SetDiamondsShop(false);
}

void DiamondsShop::GetFreeDiamondsCallBack() {
    FindParts();
    progress::MainManager* state = mainManager.Get();
    if (state == nullptr) return;
    state->stars = core::Utils::AddSaturated(state->stars, freeDiamondsCount);
    // FreeDiamond works out its cool-down from this stamp on its first frame with a loaded save.
    state->lastTimeFreeDiamonds = state->Now();
    state->SaveData();
    if (CollectedManager* popup = collectedManager.Get())
        popup->ShowPopup({CollectedItem("", coinSprite, "", freeDiamondsCount)});
}

void DiamondsShop::Handles(engine::HandleVisitor& map) {
    ShopPopup::Handles(map);
    map(rewardedAdsManager);
    map(collectedManager);
}

}  // namespace shop
