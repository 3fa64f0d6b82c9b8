#include "services/RewardedOffer.h"

#include "host/engine/Engine.h"
#include "host/uikit/Button.h"
#include "services/RewardedAdsManager.h"

namespace services {

void RewardedOffer::Frame() {
    uikit::Button* b = button.Get();
    if (b == nullptr) return;
    // The ad object lives across scenes and may come after this panel.
    if (!rewardedAdsManager.alive()) rewardedAdsManager = engine().Find<RewardedAdsManager>();
    const RewardedAdsManager* ads = rewardedAdsManager.Get();
    b->interactable = ads != nullptr && ads->CanOffer();
}

void RewardedOffer::Handles(engine::HandleVisitor& map) {
    map(button);
    map(rewardedAdsManager);
}

}  // namespace services
