#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

// The input a dialog line waits for. The dialog box acts on Tap alone; a line of any other kind
// moves on with the key W only.
enum class InputTypes : std::int32_t {
    None = 0,
    SwipeLeft = 1,
    SwipeRight = 2,
    SwipeUp = 3,
    SwipeDown = 4,
    Tap = 5,
};

// "Tap", "SwipeLeft"... as the dialog data files spell them; false for any other word.
bool ParseInputType(std::string_view name, InputTypes& out);

}  // namespace ui
