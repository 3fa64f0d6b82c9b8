/*
 * Cycles and checks the percentages the assists offer, and owns the one set in force. UseAssists
 * replaces that set whole, then passes motion, contrast and text scale on to the engine and
 * interface layers; the other choices are only stored here for readers.
 */
#include "core/Assists.h"

#include <cstdlib>

#include "host/engine/Motion.h"
#include "host/uikit/Contrast.h"
#include "host/uikit/TextMeasure.h"

namespace core {

int Assists::NextSpeed() const {
    for (int i = 0; i < 3; ++i)
        if (kSpeeds[i] == speedPercent) return kSpeeds[(i + 1) % 3];
    return 100;
}

int Assists::ClampSpeed(int percent) {
    int best = 100;
    // With 90 the distances are 10, 5 and 20, so 85 wins; 0 ends at 70.
    for (int s : kSpeeds)
        if (std::abs(s - percent) < std::abs(best - percent)) best = s;
    return best;
}

int Assists::NextTextSize() const {
    for (int i = 0; i < 3; ++i)
        if (kTextSizes[i] == textSizePercent) return kTextSizes[(i + 1) % 3];
    return 100;
}

int Assists::OfferedTextSize(int percent) {
    for (int s : kTextSizes)
        if (s == percent) return s;
    return 0;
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
    uikit::SetTextScale(assists.TextScale());
}

}  // namespace core
