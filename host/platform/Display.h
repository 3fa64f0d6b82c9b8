#pragma once

#include <functional>

namespace platform {

// What the game may ask of the screen it is shown on. The desktop window installs itself;
// without one (headless, tests) a plain flag stands in, so a setting still reads back.
struct DisplayHooks {
    std::function<bool()> isFullscreen;
    std::function<void(bool)> setFullscreen;
};

// Empty hooks put the stand-in back.
void InstallDisplay(DisplayHooks hooks);
bool IsFullscreen();
void SetFullscreen(bool on);

}  // namespace platform
