/*
 * Draws one frame setup per case on a software surface and checks two things: whether the recorded
 * frame contains a clear command, and whether any old pixels survive. The surface is painted
 * magenta before each frame, so a clear wrongly left out would show up as magenta at the right
 * edge. The recording is written to a scratch folder and read back as text after the second frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "host/render/DrawList.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/SdlRenderer.h"
#include "tests/storage/TempFolder.h"

namespace {

// The window's clear is left out only when the frame's first item hides the whole play area.
struct ClearCase {
    const char* name;
    const char* sprite;  // the first item; "" for an empty frame
    float alpha;
    bool clippedToTheLeftHalf;
    // Whether the recording is expected to hold a clear.
    bool cleared;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const ClearCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlRendererClear : public ::testing::TestWithParam<ClearCase> {
  protected:
    void SetUp() override {
        render::Sprites().Reset();
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        render::Sprites().Reset();
    }
    // The pixel at the right edge, half way down, as 0xRRGGBB.
    std::uint32_t RightEdge() const {
        // The last column is the one to watch, because a picture clipped to the left half cannot
        // reach it. Bytes 0 to 2 are red, green and blue in RGBA32.
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) +
                        (surface->h / 2) * surface->pitch + (surface->w - 1) * 4;
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    testing_support::TempFolder folder;
};

TEST_P(SdlRendererClear, OnlyAPictureHidingThePlayAreaSavesTheClear) {
    const ClearCase& c = GetParam();
    render::SdlRenderer renderer(sdl, nullptr);
    render::DrawList list;
    if (*c.sprite) {
        render::SpriteItem& s = list.AddSprite();
        s.sprite = render::Sprites().Intern(c.sprite);
        // The position is the centre, so this picture spans 0 to 1080 across and 0 to 1920 down.
        s.position = {540, 960};
        s.size = {1080, 1920};
        s.alpha = c.alpha;
        s.layering.space = render::Space::Screen;
        if (c.clippedToTheLeftHalf) s.clip = {true, {0, 0}, {540, 1920}};
    }
    render::FrameView view;
    view.clearColor = render::Color::Hex(0x123456);
    // Twice, the second recorded: the first rasterizes the pictures, as a steady frame needs.
    for (int frame = 0; frame < 2; ++frame) {
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 0, 255, 255));
        // Asked for before BeginFrame, and for the second frame only, which is why exactly one
        // recorded frame is expected below.
        if (frame == 1) renderer.RecordNextFrame((folder / "frame").string());
        renderer.BeginFrame(view);
        renderer.Submit(list);
        renderer.EndFrame();
    }
    ASSERT_EQ(renderer.FramesRecorded(), 1);
    std::ifstream recorded(folder / "frame" / "frame.txt");
    std::stringstream text;
    text << recorded.rdbuf();
    // The leading newline ties the match to the start of a line, so the word inside another
    // command's text does not count.
    EXPECT_EQ(text.str().find("\nclear ") != std::string::npos, c.cleared) << text.str();
    // Whatever the first item, nothing of what was there before the frame shows.
    EXPECT_NE(RightEdge(), 0xff00ffu);
    // The exact clear colour is required only where no picture covers the right edge. A half-seen
    // backdrop, for one, blends with it into some other colour.
    if (c.cleared && (c.clippedToTheLeftHalf || !*c.sprite)) {
        EXPECT_EQ(RightEdge(), 0x123456u);
    }
}

// ABackdrop is the one case that saves the clear. The cases after it each change one thing, the
// alpha, the clip or the sprite, and each change alone must bring the clear back.
INSTANTIATE_TEST_SUITE_P(
    FirstItems, SdlRendererClear,
    ::testing::Values(ClearCase{"Nothing", "", 1, false, true},
                      ClearCase{"ABackdrop", "game_backdrop", 1, false, false},
                      ClearCase{"AHalfSeenBackdrop", "game_backdrop", 0.5f, false, true},
                      ClearCase{"ABackdropClippedToTheLeftHalf", "game_backdrop", 1, true, true},
                      ClearCase{"AStarOverThePlayArea", "star", 1, false, true}),
    [](const ::testing::TestParamInfo<ClearCase>& info) { return std::string(info.param.name); });

}  // namespace
