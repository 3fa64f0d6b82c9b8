#pragma once

#include <algorithm>
#include <cstdint>

namespace render {

// Linear 0..1 channels, as content and tweens write them.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr bool operator==(const Color&) const = default;

    // 0xRRGGBB, opaque.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1) {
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

// Linear interpolation per channel, t clamped to [0, 1].
constexpr Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace render
