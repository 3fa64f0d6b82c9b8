#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host/render/sdl/DesktopWindow.h"

// A program of its own: the video subsystem must not already be up on a real display.
TEST(NoDisplay, OpeningTheWindowSaysSoInsteadOfShowingNothing) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    std::string error;
    std::unique_ptr<render::DesktopWindow> window = render::DesktopWindow::Open({}, error);
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}
