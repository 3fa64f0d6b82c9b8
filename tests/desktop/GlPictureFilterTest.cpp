#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/render/DrawList.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/SdlRenderer.h"

namespace {

// On a GL driver a large picture copied at its own size onto whole pixels is sampled nearest
// (the same texels, about half the fill work in a driver that draws on the processor) and
// smoothly again as soon as it is drawn scaled, as a size on the move is.
TEST(GlPictureFilter, ALargePictureIsSampledNearestAtItsOwnSizeAndSmoothlyWhenScaled) {
#if defined(__SANITIZE_ADDRESS__)
    // Mesa's GL driver leaves each context's state behind at exit, where LeakSanitizer finds it
    // in a library already unloaded.
    GTEST_SKIP() << "the GL driver's own leaks; runs in the plain build";
#endif
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("filter", 0, 0, 540, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* sdl =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!sdl) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no GL renderer: " << SDL_GetError();
    }
    render::Sprites().Reset();
    render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    const render::SpriteId tile = render::Sprites().Intern("tile_grass_light");
    {
        render::SdlRenderer renderer(sdl, nullptr);
        ASSERT_EQ(renderer.PlayArea().w, 540);
        render::DrawList list;
        render::SpriteItem& s = list.AddSprite();
        s.sprite = tile;
        s.position = {540, 960};  // the canvas's middle: whole pixels at half the canvas's scale
        s.layering.space = render::Space::Screen;
        auto draw = [&](float canvasSide, int frames) {
            s.size = {canvasSide, canvasSide};
            for (int i = 0; i < frames; ++i) {
                renderer.BeginFrame({});
                renderer.Submit(list);
                renderer.EndFrame();
            }
        };
        auto modeOf = [&](float pixels) {
            const render::SvgRasterCache::Picture* p =
                renderer.Rasters().Find(tile, pixels, pixels);
            SDL_ScaleMode mode = SDL_ScaleModeBest;
            EXPECT_NE(p, nullptr) << pixels;
            if (p) SDL_GetTextureScaleMode(p->texture, &mode);
            return mode;
        };
        // At rest at 300 pixels: its own picture, copied unscaled.
        draw(600, static_cast<int>(render::SvgRasterCache::kSettleFrames) + 2);
        EXPECT_EQ(renderer.Scaled(), 0);
        EXPECT_EQ(modeOf(300), SDL_ScaleModeNearest);
        // On its way down to 280: drawn from the 300 picture, scaled and smooth.
        draw(560, 1);
        EXPECT_EQ(renderer.Scaled(), 1);
        EXPECT_EQ(modeOf(300), SDL_ScaleModeLinear);
    }
    render::Sprites().Reset();
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
