#pragma once

#include <optional>
#include <span>

namespace render {

// A window's client area on the desktop, in points (y down).
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

struct WindowPlace {
    int x = 0;
    int y = 0;
};

// Room left above a window for the title bar the desktop draws: SDL cannot tell its size
// before the window is shown, and a title bar off the top is a window nobody can move.
inline constexpr int kTitleBarAllowance = 32;

// Where a window of the wished size goes, given each display's usable area (without panels
// and docks; the first is the primary display). A remembered place counts only when the
// middle of the window's top edge lies on one of today's displays (a monitor since unplugged
// would leave the window off every screen); the window then stays on that display, else it is
// centred on the primary one. A window too big for its display shrinks to fit, keeping its
// shape, so nothing of the play area is cut off.
WindowRect PlaceWindow(int width, int height, std::optional<WindowPlace> remembered,
                       std::span<const WindowRect> usable, int titleBar = kTitleBarAllowance);

}  // namespace render
