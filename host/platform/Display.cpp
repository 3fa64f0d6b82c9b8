/*
 * Reads and sets the fullscreen state through the installed hooks, falling back on a flag in one
 * shared, function-local state when the hook that is needed is empty.
 */
#include "host/platform/Display.h"

#include <utility>

namespace platform {

namespace {

struct DisplayState {
    DisplayHooks hooks;
    bool standInFullscreen = false;
};

DisplayState& TheDisplay() {
    static DisplayState state;
    return state;
}

}  // namespace

void InstallDisplay(DisplayHooks hooks) {
    TheDisplay().hooks = std::move(hooks);
}

bool IsFullscreen() {
    DisplayState& d = TheDisplay();
    // Each hook is tested on its own, since calling an empty std::function throws.
    return d.hooks.isFullscreen ? d.hooks.isFullscreen() : d.standInFullscreen;
}

void SetFullscreen(bool on) {
    DisplayState& d = TheDisplay();
    if (d.hooks.setFullscreen)
        d.hooks.setFullscreen(on);
    else
        d.standInFullscreen = on;
}

}  // namespace platform
