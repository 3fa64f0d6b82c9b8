#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace uikit {
class Button;
}

namespace services {

class RewardedAdsManager;

// A button that pays for a rewarded ad. While no ad can be shown (ads switched off in the
// settings, or none loaded) it shows disabled and cannot be pressed, so nobody taps an offer
// that will never pay.
class RewardedOffer : public engine::ComponentOf<RewardedOffer> {
  public:
    engine::Handle<uikit::Button> button;

    void Handles(engine::HandleVisitor& map) override;

  protected:
    void Frame() override;

  private:
    engine::Handle<RewardedAdsManager> rewardedAdsManager;
};

}  // namespace services
