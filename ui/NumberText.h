#pragma once

#include <charconv>
#include <cstdint>
#include <optional>

#include "host/uikit/Label.h"

namespace ui {

// Writes a number into a label as plain decimal (a minus sign, no grouping, no leading zeros),
// only when it differs from what the label was last given, so a counter that stays put costs
// no text work and no allocation.
inline void ShowNumber(uikit::Label& label, std::int32_t value,
                       std::optional<std::int32_t>& shown) {
    if (shown == value) return;
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;  // an int32 always fits
    label.SetText(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    shown = value;
}

}  // namespace ui
