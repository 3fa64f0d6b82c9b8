/*
 * Turns a word into its InputTypes value by searching a small fixed table.
 */
#include "ui/InputTypes.h"

#include <array>
#include <utility>

namespace ui {

bool ParseInputType(std::string_view name, InputTypes& out) {
    static constexpr std::array<std::pair<std::string_view, InputTypes>, 6> kNames{{
        {"None", InputTypes::None},
        {"SwipeLeft", InputTypes::SwipeLeft},
        {"SwipeRight", InputTypes::SwipeRight},
        {"SwipeUp", InputTypes::SwipeUp},
        {"SwipeDown", InputTypes::SwipeDown},
        {"Tap", InputTypes::Tap},
    }};
    // The match is exact and case-sensitive: "tap" finds nothing, and `out` then keeps the value
    // the caller gave it.
    for (const auto& [word, value] : kNames) {
        if (word == name) {
            out = value;
            return true;
        }
    }
    return false;
}

}  // namespace ui
