#include "host/platform/Display.h"

#include <utility>

namespace platform {

namespace {

struct DisplayState {
    DisplayHooks hooks;
    bool standInFullscreen = false;
};

DisplayState& Display() {
    static DisplayState state;
    return state;
}

}  // namespace

void InstallDisplay(DisplayHooks hooks) {
    Display().hooks = std::move(hooks);
}

bool IsFullscreen() {
    DisplayState& d = Display();
    return d.hooks.isFullscreen ? d.hooks.isFullscreen() : d.standInFullscreen;
}

void SetFullscreen(bool on) {
    DisplayState& d = Display();
    if (d.hooks.setFullscreen)
        d.hooks.setFullscreen(on);
    else
        d.standInFullscreen = on;
}

}  // namespace platform
