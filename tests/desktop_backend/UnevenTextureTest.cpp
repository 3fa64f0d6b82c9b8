/*
 * Builds textures with UnevenTextureFrom from surfaces of several sizes and checks both their size
 * and their pixels, on SDL's software renderer drawing into a small surface, so no window is
 * needed. Each case fills a surface with translucent pixels that all differ, makes the texture,
 * then copies it into a render target and compares what is read back with the source.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/render/sdl/UnevenTexture.h"

namespace {

// Sides that are powers of two get a pixel more; the picture's own pixels come through exactly,
// translucent ones included, and the pixel added is transparent.
TEST(UnevenTexture, APowerOfTwoSideGetsOneTransparentPixelMoreAndThePictureStaysAsItWas) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    struct Case {
        int w, h, textureW, textureH;
    };
    // 64 and 32 are powers of two and become 65 and 33; 30 and 31 are not and stay. A side of 1 is
    // a power of two as well, so 30x1 becomes 30x2.
    for (const Case c :
         {Case{64, 32, 65, 33}, Case{64, 30, 65, 30}, Case{30, 1, 30, 2}, Case{30, 31, 30, 31}}) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        auto* px = static_cast<std::uint32_t*>(s->pixels);
        // A shifted or swapped pixel shows, as no two are equal. The largest index, 2047, changes
        // only the low 16 bits, so alpha stays 0x40 throughout.
        for (int i = 0; i < c.w * c.h; ++i) px[i] = 0x40a0b0c0u + static_cast<std::uint32_t>(i);
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_Texture* t = render::UnevenTextureFrom(renderer, s, true);
        ASSERT_NE(t, nullptr) << SDL_GetError();
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, c.textureW) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.textureH) << c.w << "x" << c.h;
        // Copied whole into a target of its size and read back.
        SDL_Texture* readable =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        ASSERT_NE(readable, nullptr);
        SDL_SetRenderTarget(renderer, readable);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        // Without blending the copy writes colour and alpha as they are; blended over the cleared
        // target, pixels of alpha 0x40 would read back changed.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, t, nullptr, nullptr);
        std::vector<std::uint32_t> got(static_cast<std::size_t>(w * h));
        ASSERT_EQ(
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, got.data(), w * 4),
            0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t want =
                    x < c.w && y < c.h ? px[y * c.w + x] : 0u;  // past the picture: nothing
                ASSERT_EQ(got[static_cast<std::size_t>(y * w + x)], want)
                    << c.w << "x" << c.h << " at " << x << "," << y;
            }
        }
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_DestroyTexture(readable);
        SDL_DestroyTexture(t);
        SDL_FreeSurface(s);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
}

}  // namespace
