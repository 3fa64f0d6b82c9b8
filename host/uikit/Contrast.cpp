#include "host/uikit/Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace uikit {

namespace {

bool high = false;

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Below this relative luminance a text reads as dark: it goes on the light plate.
constexpr float kDarkText = 0.18f;
// How far a text's colour moves towards white or black: its hue still shows, its contrast
// with the plate is at least 7:1.
constexpr float kPush = 0.7f;

}  // namespace

float LinearChannel(std::uint8_t c) {
    static const auto table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = Linear(static_cast<float>(i) / 255.f);
        return t;
    }();
    return table[c];
}

void SetHighContrast(bool on) {
    high = on;
}

bool HighContrast() {
    return high;
}

ContrastedText Contrasted(const engine::Color& text) {
    const float luminance =
        0.2126f * Linear(text.r) + 0.7152f * Linear(text.g) + 0.0722f * Linear(text.b);
    // A faint text is made solid (twice as opaque, so a fade still runs smoothly to nothing).
    const float alpha = std::min(1.f, 2.f * text.a);
    if (luminance < kDarkText)
        return {engine::Lerp(text, engine::Color{0.f, 0.f, 0.f, 1.f}, kPush).WithAlpha(alpha),
                kLightPlate};
    return {engine::Lerp(text, engine::Color{1.f, 1.f, 1.f, 1.f}, kPush).WithAlpha(alpha),
            kDarkPlate};
}

}  // namespace uikit
