/*
 * Settles the display first, then the size, then the position, because clamping and centring both
 * need the final size. With no display known, the wished size and any remembered place are used as
 * they are.
 */
#include "host/render/WindowPlacement.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The right and bottom edges are outside, so a point where two displays meet belongs to one of
// them.
bool Contains(const WindowRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

WindowRect PlaceWindow(int width, int height, std::optional<WindowPlace> remembered,
                       std::span<const WindowRect> usable, int titleBar) {
    WindowRect out{0, 0, std::max(1, width), std::max(1, height)};
    if (usable.empty()) {
        if (remembered) out.x = remembered->x, out.y = remembered->y;
        return out;
    }
    const WindowRect* display = &usable.front();
    if (remembered) {
        const auto on = std::find_if(usable.begin(), usable.end(), [&](const WindowRect& r) {
            return Contains(r, remembered->x + out.width / 2, remembered->y);
        });
        if (on != usable.end())
            display = &*on;
        else
            remembered.reset();
    }
    const int room = std::max(1, display->width);
    const int roomHigh = std::max(1, display->height - titleBar);
    if (out.width > room || out.height > roomHigh) {
        // The smaller ratio scales both sides. A 1000 x 2000 window on a 1600 x 1032 display with
        // a title bar of 32 has 1000 of height, so it becomes 500 x 1000.
        const double scale = std::min(static_cast<double>(room) / out.width,
                                      static_cast<double>(roomHigh) / out.height);
        out.width = std::max(1, static_cast<int>(std::floor(out.width * scale)));
        out.height = std::max(1, static_cast<int>(std::floor(out.height * scale)));
    }
    const int top = display->y + std::min(titleBar, display->height - out.height);
    if (remembered) {
        out.x = std::clamp(remembered->x, display->x, display->x + display->width - out.width);
        out.y = std::clamp(remembered->y, top,
                           std::max(top, display->y + display->height - out.height));
    } else {
        out.x = display->x + (display->width - out.width) / 2;
        // Centred in what is left below the title bar: on a display 1032 high at y 0, an 800 high
        // window with top 32 goes to 32 + 200 / 2 = 132.
        out.y = top + (display->y + display->height - top - out.height) / 2;
    }
    return out;
}

}  // namespace render
