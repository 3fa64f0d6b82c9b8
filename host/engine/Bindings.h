#pragma once

#include <optional>
#include <string_view>

#include "host/engine/Input.h"

namespace engine {

// The action a key means whatever the bindings say (the arrows, Escape), if any.
std::optional<Action> FixedActionOfKey(Key key);
// A key the game keeps for itself and no action may take: Space taps traps, T takes a
// screenshot, the function keys.
bool GameKey(Key key);

// Stable names, as the settings file keeps them: "up", "W", "Space", "DPadUp", ...
std::string_view ActionName(Action a);
std::string_view KeyName(Key key);
std::string_view PadButtonName(PadButton button);
std::optional<Action> ActionNamed(std::string_view name);
std::optional<Key> KeyNamed(std::string_view name);
std::optional<PadButton> PadButtonNamed(std::string_view name);

}  // namespace engine
