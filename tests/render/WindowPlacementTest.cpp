#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "host/render/WindowPlacement.h"

namespace {

using render::PlaceWindow;
using render::WindowPlace;
using render::WindowRect;

struct PlaceCase {
    const char* name;
    int width, height;
    std::optional<WindowPlace> remembered;
    std::vector<WindowRect> usable;
    WindowRect expected;
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class PlaceWindowTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceWindowTest, KeepsTheWholeWindowOnAScreen) {
    const PlaceCase& c = GetParam();
    const WindowRect got = PlaceWindow(c.width, c.height, c.remembered, c.usable, 32);
    EXPECT_EQ(got, c.expected) << got.x << "," << got.y << " " << got.width << "x" << got.height;
}

const WindowRect kLaptop{0, 0, 1366, 768};
const WindowRect kBig{0, 0, 1920, 1200};
// A second monitor to the right of the first, and a panel along the laptop's top.
const WindowRect kRight{1920, 0, 1280, 1024};
const WindowRect kUnderPanel{0, 27, 1366, 741};

INSTANTIATE_TEST_SUITE_P(
    Placement, PlaceWindowTest,
    testing::Values(
        // Centred below the title bar's room; nothing changes where it fits.
        PlaceCase{"FitsCentred", 540, 960, {}, {kBig}, {690, 136, 540, 960}},
        // 768 high: shrinks to 736 under the title bar, keeping 9:16 (today's y = -96).
        PlaceCase{"ShrinksOnALaptop", 540, 960, {}, {kLaptop}, {476, 32, 414, 736}},
        PlaceCase{"ShrinksBelowThePanel", 540, 960, {}, {kUnderPanel}, {484, 59, 398, 709}},
        // A wide window on a narrow screen shrinks by its width.
        PlaceCase{"ShrinksByItsWidth", 2000, 1000, {}, {kBig}, {0, 136, 1920, 960}},
        PlaceCase{
            "RememberedOnTheFirst", 360, 640, WindowPlace{100, 50}, {kBig}, {100, 50, 360, 640}},
        PlaceCase{"RememberedOnTheSecond",
                  540,
                  960,
                  WindowPlace{2100, 40},
                  {kBig, kRight},
                  {2100, 40, 540, 960}},
        // That monitor was unplugged: back on the primary one, centred.
        PlaceCase{"RememberedOffEveryDisplay",
                  540,
                  960,
                  WindowPlace{2100, 40},
                  {kBig},
                  {690, 136, 540, 960}},
        // Half off the bottom of the laptop: pulled up, shrunk to fit.
        PlaceCase{"RememberedHangingOffTheBottom",
                  540,
                  960,
                  WindowPlace{800, 500},
                  {kLaptop},
                  {800, 32, 414, 736}},
        // The title bar above the top of the screen: moved down to where it can be grabbed.
        PlaceCase{"RememberedTitleBarOffTheTop",
                  360,
                  640,
                  WindowPlace{100, 5},
                  {kLaptop},
                  {100, 32, 360, 640}},
        // Its top edge's middle is off every screen, though a corner is on one.
        PlaceCase{"RememberedMostlyOffTheLeft",
                  360,
                  640,
                  WindowPlace{-300, 50},
                  {kLaptop},
                  {503, 80, 360, 640}},
        // SDL could name no display: the wish as it is.
        PlaceCase{"NoDisplayKnown", 540, 960, {}, {}, {0, 0, 540, 960}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

}  // namespace
