#pragma once

#include "host/engine/Input.h"

namespace ui {

// The player's keys and pad buttons, kept in the settings file under "controls": each action
// by its name with its "key" and its "pad". A missing entry is its default; a damaged one (an
// unknown action, key or button, the wrong kind) is one log line and its default; a set that
// would leave two actions on one key or button is one log line and all the defaults.
engine::Bindings LoadControls();
// False, with one log line, when the file cannot be written; the choice holds for this start.
bool SaveControls(const engine::Bindings& bindings);

}  // namespace ui
