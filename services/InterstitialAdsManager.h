#pragma once

#include "host/engine/Engine.h"

namespace services {

// Shows the full-screen advertisement between runs. Not wired to an ad service yet: a request
// is only counted.
class InterstitialAdsManager : public engine::ComponentOf<InterstitialAdsManager> {
  public:
    int requested = 0;
    void ShowAd() { ++requested; }
};

}  // namespace services
