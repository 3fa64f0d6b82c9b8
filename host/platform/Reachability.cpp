/*
 * Answers from the pinned value if there is one, and otherwise looks through the system's network
 * interfaces. It sends nothing, so true does not mean that a given server answers.
 */
#include "host/platform/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace platform {

namespace {

std::optional<bool>& Override() {
    static std::optional<bool> reachable;
    return reachable;
}

}  // namespace

bool IsNetworkReachable() {
    if (Override()) return *Override();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool found = false;
    for (const ifaddrs* a = list; a != nullptr && !found; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, and the family is read through this
        // pointer.
        if (a->ifa_addr == nullptr) continue;
        const int family = a->ifa_addr->sa_family;
        const unsigned flags = a->ifa_flags;
        // Ends the loop by its condition instead of returning, so the list is always freed.
        found = (family == AF_INET || family == AF_INET6) && (flags & IFF_UP) &&
                (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(list);
    return found;
}

void SetNetworkReachableOverride(std::optional<bool> reachable) {
    Override() = reachable;
}

}  // namespace platform
