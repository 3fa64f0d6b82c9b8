/*
 * Checks the arithmetic that places the picture in a window: the largest centred nine by sixteen
 * area, and the mappings from world and canvas units to its pixels. World and canvas have y up
 * while pixels count down from the top, so both mappings turn y over.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "host/render/View.h"

namespace {

using render::FitPlayArea;
using render::PixelRect;

struct FitCase {
    const char* name;
    int w, h;
    PixelRect expected;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.name;
}

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, KeepsNineBySixteenCentred) {
    EXPECT_EQ(FitPlayArea(GetParam().w, GetParam().h), GetParam().expected);
}

// For the desktop size, 1080 * 9 / 16 is 607.5, which becomes 608, and (1920 - 608) / 2 leaves 656
// on the left. A one pixel window keeps one pixel, while a side of zero gives an empty area.
INSTANTIATE_TEST_SUITE_P(Sizes, Fit,
                         ::testing::Values(FitCase{"Exact", 540, 960, {0, 0, 540, 960}},
                                           FitCase{"Wide", 1080, 960, {270, 0, 540, 960}},
                                           FitCase{"Tall", 540, 1200, {0, 120, 540, 960}},
                                           FitCase{"Desktop", 1920, 1080, {656, 0, 608, 1080}},
                                           FitCase{"Tiny", 1, 1, {0, 0, 1, 1}},
                                           FitCase{"NoOutput", 0, 500, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewTransform, MapsWorldUnitsThroughTheCamera) {
    render::FrameView view;
    view.camera.position = {2, 3};
    view.camera.orthographicSize = 6.5f;  // 13 units of height
    const render::ViewTransform t(view, 540, 960);

    EXPECT_FLOAT_EQ(t.PixelsPerUnit(), 960.f / 13.f);
    // The camera's own position always falls on the middle of the area.
    const render::Vec2 centre = t.WorldToPixel({2, 3});
    EXPECT_FLOAT_EQ(centre.x, 270);
    EXPECT_FLOAT_EQ(centre.y, 480);
    const render::Vec2 top = t.WorldToPixel({2, 3 + 6.5f});
    EXPECT_NEAR(top.y, 0, 1e-3);  // y up in the world, down in pixels
    const render::Vec2 back = t.PixelToWorld(t.WorldToPixel({-1.25f, 7}));
    EXPECT_NEAR(back.x, -1.25f, 1e-4);
    EXPECT_NEAR(back.y, 7, 1e-4);
}

TEST(ViewTransform, CanvasScalesWithTheAreaHeight) {
    const render::ViewTransform t(render::FrameView{}, 540, 960);
    // 960 pixels for 1920 canvas units make half a pixel each.
    EXPECT_FLOAT_EQ(t.PixelsPerCanvasUnit(), 0.5f);
    const render::Vec2 topRight = t.CanvasToPixel({1080, 1920});
    EXPECT_FLOAT_EQ(topRight.x, 540);
    EXPECT_FLOAT_EQ(topRight.y, 0);
}

}  // namespace
