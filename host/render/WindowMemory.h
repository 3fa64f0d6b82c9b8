#pragma once

#include <optional>

#include "host/render/WindowPlacement.h"

namespace render {

// The window's place, size and fullscreen state, kept in the settings file between starts.
struct RememberedWindow {
    WindowRect windowed;  // out of fullscreen
    bool fullscreen = false;
    bool operator==(const RememberedWindow&) const = default;
};

// The last start's window; empty on a first start, and (with one log line) when the entry is
// malformed, which then counts as none and is replaced at the end of this start.
std::optional<RememberedWindow> RecallWindow();
// False, with one log line, when the settings file cannot be written.
bool RememberWindow(const RememberedWindow& window);

}  // namespace render
