/*
 * Loads the ad unit in _adUnitId with this object as the listener, and withdraws it from the ad
 * service when the component is destroyed.
 */
#include "services/AdUnitManager.h"

#include "host/engine/Log.h"

namespace services {

void AdUnitManager::Destroyed() {
    // The casts pick the overload: each listener role is dropped separately.
    platform::Ads().Forget(static_cast<platform::AdsLoadListener*>(this));
    platform::Ads().Forget(static_cast<platform::AdsShowListener*>(this));
}

void AdUnitManager::LoadAd() {
    engine::Log("Loading Ad: " + _adUnitId);
    platform::Ads().Load(_adUnitId, this);
}

void AdUnitManager::OnShowFailure(std::string_view unit, platform::AdsShowError error,
                                  std::string_view message) {
    engine::LogWarning("Error showing Ad Unit " + std::string(unit) + ": " +
                       std::string(platform::Name(error)) + " - " + std::string(message));
}

}  // namespace services
