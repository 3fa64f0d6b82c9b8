#include "core/Assists.h"

#include <cstdlib>

#include "host/engine/Motion.h"
#include "host/uikit/Contrast.h"

namespace core {

int Assists::NextSpeed() const {
    for (int i = 0; i < 3; ++i)
        if (kSpeeds[i] == speedPercent) return kSpeeds[(i + 1) % 3];
    return 100;
}

int Assists::ClampSpeed(int percent) {
    int best = 100;
    for (int s : kSpeeds)
        if (std::abs(s - percent) < std::abs(best - percent)) best = s;
    return best;
}

namespace {

Assists& Current() {
    static Assists assists;
    return assists;
}

}  // namespace

const Assists& CurrentAssists() {
    return Current();
}

void UseAssists(const Assists& assists) {
    Current() = assists;
    engine::SetReducedMotion(assists.reducedMotion);
    uikit::SetHighContrast(assists.highContrast);
}

}  // namespace core
