#pragma once

#include <memory>
#include <utility>

#include "host/platform/AdService.h"
#include "host/platform/ScriptedAds.h"

namespace testing_support {

// Installs a scripted ad service for the life of the scope, then puts the previous one back.
class ScriptedAdsScope {
  public:
    ScriptedAdsScope() {
        auto service = std::make_unique<platform::ScriptedAds>();
        ads = service.get();
        previous_ = platform::InstallAdService(std::move(service));
    }
    ~ScriptedAdsScope() { platform::InstallAdService(std::move(previous_)); }
    ScriptedAdsScope(const ScriptedAdsScope&) = delete;
    ScriptedAdsScope& operator=(const ScriptedAdsScope&) = delete;

    platform::ScriptedAds* ads = nullptr;

  private:
    std::unique_ptr<platform::AdService> previous_;
};

}  // namespace testing_support
