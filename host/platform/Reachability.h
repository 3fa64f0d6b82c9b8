#pragma once

#include <optional>

namespace platform {

// Whether any network is reachable: an interface other than loopback that is up and has an
// address. Tests and the headless runner can pin the answer.
bool IsNetworkReachable();
void SetNetworkReachableOverride(std::optional<bool> reachable);

}  // namespace platform
