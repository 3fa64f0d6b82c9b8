#pragma once

#include <string>

#include "ui/InputTypes.h"

namespace ui {

// One line of a dialog: who speaks, their portrait, the line's locale key and what moves past
// it.
struct DialogItem {
    std::string characterName;  // "Princess", "Witch", ...
    std::string character;      // portrait sprite
    InputTypes inputType = InputTypes::Tap;
    std::string dialogWindow;  // a window sprite for the line; the dialog box keeps its own
    std::string text;          // entry of the "Translates" table
};

}  // namespace ui
