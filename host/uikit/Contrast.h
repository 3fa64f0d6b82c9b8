#pragma once

#include <cstdint>

#include "host/engine/Color.h"

namespace uikit {

// An 8-bit sRGB channel in linear light, as relative luminance and contrast are defined on.
float LinearChannel(std::uint8_t c);

// High contrast: every text is drawn on a plate of its own, light texts (lifted nearer white)
// on near black, dark ones (pressed nearer black) on near white, whatever is drawn behind.
void SetHighContrast(bool on);
bool HighContrast();

inline constexpr engine::Color kDarkPlate = engine::Color::Hex(0x0d0b09, 0.92f);
inline constexpr engine::Color kLightPlate = engine::Color::Hex(0xfffcf5, 0.94f);

// What high contrast makes of a text's colour, and the plate it goes on.
struct ContrastedText {
    engine::Color text;
    engine::Color plate;
};
ContrastedText Contrasted(const engine::Color& text);

}  // namespace uikit
