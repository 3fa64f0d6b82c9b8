#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace desktoptest {

// An Xvfb server of its own with one screen of the given size, stopped with this object; for
// a game program started on it (its DISPLAY is `display`).
struct XServer {
    static std::unique_ptr<XServer> Start(int width, int height, std::string& reason);
    ~XServer();

    pid_t pid = -1;
    std::string display;
    std::string failure;
};

// Starts one Xvfb server for this test process (once) and points DISPLAY at it, so the real
// window opens without a screen. False, with the reason, when Xvfb is missing or does not
// start: the desktop tests must then fail, not pass without having looked.
bool EnsureVirtualDisplay(std::string& reason);

}  // namespace desktoptest
