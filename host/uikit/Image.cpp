/*
 * Limits an image's fill to 0..1, so 1.3 becomes 1.
 */
#include "host/uikit/Image.h"

#include <algorithm>

namespace uikit {

void Image::SetFillAmount(float amount) {
    fillAmount = std::clamp(amount, 0.f, 1.f);
}

}  // namespace uikit
