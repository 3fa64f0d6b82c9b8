#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "host/uikit/Contrast.h"

namespace desktoptest {

// How a picture reads to a player with full dichromacy: the simulation matrices of Machado,
// Oliveira and Fernandes (2009) at severity 1, applied in linear RGB. `Normal` leaves it as is.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                      Vision::Tritanopia};

inline std::string_view NameOf(Vision v) {
    switch (v) {
        case Vision::Protanopia:
            return "protanopia";
        case Vision::Deuteranopia:
            return "deuteranopia";
        case Vision::Tritanopia:
            return "tritanopia";
        default:
            return "normal";
    }
}

using Matrix3 = std::array<std::array<float, 3>, 3>;

inline const Matrix3& MatrixOf(Vision v) {
    static constexpr Matrix3 kNormal{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static constexpr Matrix3 kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                                          {0.114503f, 0.786281f, 0.099216f},
                                          {-0.003882f, -0.048116f, 1.051998f}}};
    static constexpr Matrix3 kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                            {0.280085f, 0.672501f, 0.047413f},
                                            {-0.011820f, 0.042940f, 0.968881f}}};
    static constexpr Matrix3 kTritanopia{{{1.255528f, -0.076749f, -0.178779f},
                                          {-0.078411f, 0.930809f, 0.147602f},
                                          {0.004733f, 0.691367f, 0.303900f}}};
    switch (v) {
        case Vision::Protanopia:
            return kProtanopia;
        case Vision::Deuteranopia:
            return kDeuteranopia;
        case Vision::Tritanopia:
            return kTritanopia;
        default:
            return kNormal;
    }
}

using uikit::LinearChannel;

// The relative luminance (as the contrast ratio is defined on) of an 8-bit sRGB pixel as seen
// with `v`; the simulated colour is clamped into the display's range.
inline float SeenLuminance(const std::uint8_t* rgb, Vision v) {
    const float lin[3] = {LinearChannel(rgb[0]), LinearChannel(rgb[1]), LinearChannel(rgb[2])};
    const Matrix3& m = MatrixOf(v);
    float seen[3];
    for (int i = 0; i < 3; ++i)
        seen[i] = std::clamp(m[i][0] * lin[0] + m[i][1] * lin[1] + m[i][2] * lin[2], 0.f, 1.f);
    return 0.2126f * seen[0] + 0.7152f * seen[1] + 0.0722f * seen[2];
}

// 1 to 21.
inline float LuminanceContrast(float a, float b) {
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

}  // namespace desktoptest
