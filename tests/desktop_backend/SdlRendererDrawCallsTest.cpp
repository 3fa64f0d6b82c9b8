/*
 * Counts the draw calls SdlRenderer needs for short lists of sprites and rectangles, on a software
 * renderer without a window. Each case spells its list as letters, which the test turns into items
 * side by side and submits for two frames. The order of the letters matters, since only neighbours
 * can share a call.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/render/DrawList.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/SdlRenderer.h"

namespace {

// What a frame's list holds, one letter an item: a sprite's first letter ("s" star, "c" coin),
// "r" a filled rectangle, "k" a star clipped to the left half of the screen.
struct DrawCallsCase {
    std::string items;
    int calls;
};

class SdlRendererDrawCalls : public ::testing::TestWithParam<DrawCallsCase> {
  protected:
    void SetUp() override {
        render::Sprites().Reset();
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        // A twelfth of a 1080 by 1920 screen, the one whose left half the clip below covers.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        render::Sprites().Reset();
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
};

TEST_P(SdlRendererDrawCalls, ARunFromOneTextureWithNoClipChangeIsOneCall) {
    // Local to the test, so it is gone before TearDown destroys the SDL renderer it draws with.
    render::SdlRenderer renderer(sdl, nullptr);
    render::DrawList list;
    float x = 100;
    for (char c : GetParam().items) {
        x += 120;
        if (c == 'r') {
            render::ShapeItem& r = list.AddShape();
            r.position = {x, 900};
            r.size = {100, 100};
            r.color = render::Color::Hex(0xff0000);
            r.layering.space = render::Space::Screen;
            continue;
        }
        render::SpriteItem& s = list.AddSprite();
        s.sprite = render::Sprites().Intern(c == 'c' ? "coin" : "star");
        s.position = {x, 900};
        s.size = {100, 100};
        s.layering.space = render::Space::Screen;
        if (c == 'k') s.clip = {true, {0, 0}, {540, 1920}};
    }
    // Twice: the second frame draws what the first rasterized, as a steady frame does.
    for (int frame = 0; frame < 2; ++frame) {
        renderer.BeginFrame({});
        renderer.Submit(list);
        renderer.EndFrame();
    }
    // The count is for the last frame alone: "sss" gives 1 after two frames, not 2.
    EXPECT_EQ(renderer.DrawCalls(), GetParam().calls) << GetParam().items;
}

// "sks" uses one texture throughout, yet the clip goes on and off again, which makes three calls;
// "kk" keeps the same clip and needs one.
INSTANTIATE_TEST_SUITE_P(Runs, SdlRendererDrawCalls,
                         ::testing::Values(DrawCallsCase{"", 0}, DrawCallsCase{"sss", 1},
                                           DrawCallsCase{"scs", 3}, DrawCallsCase{"ssc", 2},
                                           DrawCallsCase{"rr", 1}, DrawCallsCase{"srs", 3},
                                           DrawCallsCase{"sks", 3}, DrawCallsCase{"kk", 1}));

}  // namespace
