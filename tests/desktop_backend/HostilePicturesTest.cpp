/*
 * Writes each hostile SVG into a scratch art folder, draws it for two frames through the real
 * renderer, then checks both the pixels and the log. A case that carries a reason text must show
 * magenta and log exactly one line, which names the file and the reason. A case without one must
 * show no magenta and log nothing. The sprite library is global, so the fixture resets it before
 * and after each case.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "host/render/DrawList.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/SdlRenderer.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/LogLines.h"

namespace {

// The real renderer on a software surface, drawing one picture from a scratch art folder.
class HostilePictureOnScreen : public ::testing::TestWithParam<testsupport::HostilePicture> {
  protected:
    void SetUp() override {
        render::Sprites().Reset();
        render::Sprites().SetArtRoot(art.path().string());
        surface = SDL_CreateRGBSurfaceWithFormat(0, 90, 160, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The software renderer draws into the surface, so it has to go before the surface does.
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
        render::Sprites().Reset();
    }
    // Pixels of the placeholder's magenta on the surface.
    int MagentaPixels() {
        SDL_LockSurface(surface);
        int n = 0;
        for (int y = 0; y < surface->h; ++y) {
            // Rows are stepped by pitch, in bytes, since a surface may pad its rows. RGBA32 names
            // the byte order, so red, green and blue are bytes 0, 1 and 2 on any machine.
            const auto* row =
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < surface->w; ++x)
                n += row[4 * x] == 0xff && row[4 * x + 1] == 0 && row[4 * x + 2] == 0xff;
        }
        SDL_UnlockSurface(surface);
        return n;
    }
    testing_support::TempFolder art;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
};

TEST_P(HostilePictureOnScreen, ShowsTheMissingPictureMarkWithOneWarning) {
    const testsupport::HostilePicture& picture = GetParam();
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // the sprite is drawn.
    std::ofstream(art / (picture.name + ".svg")) << picture.svg;
    engine::LogCapture log;
    render::SdlRenderer renderer(sdl, nullptr);
    render::DrawList list;
    render::SpriteItem& s = list.AddSprite();
    s.sprite = render::Sprites().Intern(picture.name);
    s.position = {540, 960};
    s.size = {800, 800};
    s.layering.space = render::Space::Screen;
    // Twice: a picture refused once stays refused, and is not reported again.
    for (int frame = 0; frame < 2; ++frame) {
        renderer.BeginFrame({});
        renderer.Submit(list);
        renderer.EndFrame();
    }
    if (!picture.why.empty()) {
        // A floor rather than an exact count, out of 90 x 160 = 14400 pixels, so the mark's exact
        // shape does not matter.
        EXPECT_GT(MagentaPixels(), 100);
        EXPECT_EQ(testsupport::LineCount(log), 1) << log.text();
        EXPECT_EQ(testsupport::LinesWith(log, picture.name + ".svg"), 1) << log.text();
        // Refused for its numbers, before the rasterizer saw it.
        EXPECT_EQ(testsupport::LinesWith(log, picture.why), 1) << log.text();
    } else {
        EXPECT_EQ(MagentaPixels(), 0);
        EXPECT_EQ(log.text(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostilePictureOnScreen,
                         ::testing::ValuesIn(testsupport::HostilePictures()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
