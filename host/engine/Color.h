#pragma once

#include <algorithm>
#include <cstdint>

namespace engine {

// A colour with linear 0..1 channels, as content, tweens and the drawing layer use it.
struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr bool operator==(const Color&) const = default;

    // 0xRRGGBB.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.f,
                static_cast<float>((rgb >> 8) & 0xff) / 255.f,
                static_cast<float>(rgb & 0xff) / 255.f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    // 0xRRGGBBAA with each channel clamped and rounded.
    constexpr std::uint32_t Rgba8() const {
        return (Channel8(r) << 24) | (Channel8(g) << 16) | (Channel8(b) << 8) | Channel8(a);
    }
    static constexpr std::uint32_t Channel8(float c) {
        return static_cast<std::uint32_t>(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f);
    }
};

// Per channel, t clamped to [0, 1].
constexpr Color Lerp(const Color& x, const Color& y, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
}

}  // namespace engine
