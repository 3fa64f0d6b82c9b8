#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "host/render/DrawList.h"
#include "host/render/RasterImage.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/SdlRenderer.h"

namespace {

constexpr int kW = 450, kH = 800;
constexpr std::uint32_t kDark = 0x1d3b2a;

// A dark picture (the lessons' spotlight, dark at its rim) with plain dark rectangles against
// all four sides, as the lessons' overlay dims the screen around the character. Wherever they
// meet, the white behind must not show through: not even a pixel's line, at any fraction of a
// pixel the picture lands on.
struct SeamCase {
    float x, y, size;
};

class PictureSeam : public ::testing::TestWithParam<SeamCase> {
  protected:
    void SetUp() override {
        render::Sprites().Reset();
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        render::Sprites().Reset();
    }
    static void Band(render::DrawList& list, float cx, float cy, float w, float h) {
        render::ShapeItem& r = list.AddShape();
        r.position = {cx, cy};
        r.size = {w, h};
        r.color = render::Color::Hex(kDark);
        r.layering.space = render::Space::Screen;
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
};

TEST_P(PictureSeam, RectanglesMeetAPictureWithoutAGap) {
    const SeamCase c = GetParam();
    render::SdlRenderer renderer(sdl, nullptr);
    render::DrawList list;
    render::SpriteItem& s = list.AddSprite();
    s.sprite = render::Sprites().Intern("tutorial_spotlight");
    s.position = {c.x, c.y};
    s.size = {c.size, c.size};
    s.layering.space = render::Space::Screen;
    const float h = c.size * 0.5f, band = 80.f;
    Band(list, c.x, c.y + h + band * 0.5f, c.size + 2 * band, band);  // above
    Band(list, c.x, c.y - h - band * 0.5f, c.size + 2 * band, band);  // below
    Band(list, c.x - h - band * 0.5f, c.y, band, c.size);             // left
    Band(list, c.x + h + band * 0.5f, c.y, band, c.size);             // right
    render::FrameView view;
    view.canvasSize = {static_cast<float>(kW), static_cast<float>(kH)};
    view.clearColor = render::Color::Hex(0xffffff);
    render::Image image;
    for (int frame = 0; frame < 2; ++frame) {
        renderer.BeginFrame(view);
        renderer.Submit(list);
        renderer.EndFrame();
    }
    ASSERT_TRUE(renderer.Capture(image));
    // Every pixel from the picture's rim out into the bands: a line lighter than the dark
    // around it is the outline a player sees.
    const float left = c.x - h, right = c.x + h;
    const float top = kH - (c.y + h), bottom = kH - (c.y - h);
    int light = 0;
    std::string where;
    auto check = [&](int x, int y) {
        const std::uint32_t p = image.At(x, y) >> 8;
        const int g = static_cast<int>((p >> 8) & 0xff);
        if (g > 0x3b + 40) {
            if (light++ < 4) where += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    };
    for (int y = static_cast<int>(top) + 30; y < static_cast<int>(bottom) - 30; ++y)
        for (int d = -3; d <= 3; ++d) {
            check(static_cast<int>(left) + d, y);
            check(static_cast<int>(right) + d, y);
        }
    for (int x = static_cast<int>(left) + 30; x < static_cast<int>(right) - 30; ++x)
        for (int d = -3; d <= 3; ++d) {
            check(x, static_cast<int>(top) + d);
            check(x, static_cast<int>(bottom) + d);
        }
    EXPECT_EQ(light, 0) << "light pixels at the seams, first at" << where;
}

// Sizes on several raster steps (a picture is rasterized at a step at or above its size), each
// landing on whole, half and other fractions of a pixel.
INSTANTIATE_TEST_SUITE_P(
    Fractions, PictureSeam,
    ::testing::Values(SeamCase{225.f, 400.f, 150.f}, SeamCase{225.3f, 400.3f, 150.f},
                      SeamCase{225.f, 400.f, 205.f}, SeamCase{225.5f, 399.5f, 205.25f},
                      SeamCase{224.7f, 400.2f, 205.5f}, SeamCase{225.15f, 398.85f, 216.5f},
                      SeamCase{225.9f, 400.45f, 300.3f}, SeamCase{225.2f, 401.1f, 360.8f}),
    [](const ::testing::TestParamInfo<SeamCase>& info) {
        std::string name;
        for (float v : {info.param.x, info.param.y, info.param.size}) {
            char part[16];
            std::snprintf(part, sizeof part, "%s%g", name.empty() ? "" : "_", v);
            name += part;
        }
        std::replace(name.begin(), name.end(), '.', 'p');
        return name;
    });

}  // namespace
