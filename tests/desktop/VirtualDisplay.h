#pragma once

#include <string>

namespace desktoptest {

// Starts one Xvfb server for this test process (once) and points DISPLAY at it, so the real
// window opens without a screen. False, with the reason, when Xvfb is missing or does not
// start: the desktop tests must then fail, not pass without having looked.
bool EnsureVirtualDisplay(std::string& reason);

}  // namespace desktoptest
