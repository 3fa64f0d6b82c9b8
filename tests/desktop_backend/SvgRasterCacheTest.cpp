#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/SvgRasterCache.h"

namespace {

using Picture = render::SvgRasterCache::Picture;

// A software renderer on a plain surface: textures without a window or a display.
class SvgRasterCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        render::Sprites().Reset();
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        render::Sprites().Reset();
    }
    static int Side(const Picture* p, bool width) { return width ? p->source.w : p->source.h; }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST(SvgRasterSizes, SnapUpToAFewStepsAnOctaveNeverBelowTheDrawnSize) {
    int steps = 0, last = 0;
    for (float px = 100; px <= 200; px += 0.5f) {
        const int snapped = render::SvgRasterCache::SnapUp(px);
        EXPECT_GE(snapped, px);
        EXPECT_LE(snapped, px * 1.19f + 1) << px;
        if (snapped != last) ++steps;
        last = snapped;
    }
    // One octave of sizes: four or five textures, not two hundred.
    EXPECT_LE(steps, 5);
    EXPECT_EQ(render::SvgRasterCache::SnapUp(0.3f), 4);
    EXPECT_EQ(render::SvgRasterCache::SnapUp(100000.f), 2048);
}

TEST_F(SvgRasterCacheTest, NearSizesShareOneTextureAndItIsTheSnappedSize) {
    render::SvgRasterCache cache(renderer);
    const render::SpriteId leaf = render::Sprites().Intern("star");
    // A leaf drawn at 403, 411, 414 and 429 pixels: one texture, at least the drawn size.
    const Picture* a = cache.Get(leaf, 403, 403);
    ASSERT_NE(a, nullptr);
    for (float px : {411.f, 414.f, 429.f}) EXPECT_EQ(cache.Get(leaf, px, px), a) << px;
    EXPECT_EQ(cache.Rasterized(), 1u);
    EXPECT_EQ(Side(a, true), render::SvgRasterCache::SnapUp(403));
    EXPECT_GE(Side(a, false), 429);
    // The next step up is a texture of its own.
    const Picture* b = cache.Get(leaf, 440, 440);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(cache.Rasterized(), 2u);
    EXPECT_EQ(cache.Bytes(), 4u * static_cast<std::uint64_t>(Side(a, true) * Side(a, false) +
                                                             Side(b, true) * Side(b, false)));
}

TEST_F(SvgRasterCacheTest, TheBudgetHoldsTheLeastRecentlyUsedGoFirstAndComeBackRight) {
    render::SvgRasterCache cache(renderer);
    const render::SpriteId star = render::Sprites().Intern("star");
    const render::SpriteId tile = render::Sprites().Intern("tile_grass_light");
    // Room for about two 128-pixel textures (64 KB each).
    cache.SetBudget(150u << 10);
    const Picture* first = cache.Get(star, 120, 120);
    cache.EndFrame();
    ASSERT_NE(cache.Get(tile, 120, 120), nullptr);
    cache.EndFrame();
    cache.Get(star, 120, 120);  // the star is used again: the tile is now the oldest
    cache.EndFrame();
    ASSERT_NE(cache.Get(star, 250, 250), nullptr);  // 256 px: 256 KB, over the budget alone
    EXPECT_LE(cache.Evicted(), 2u);
    EXPECT_GE(cache.Evicted(), 1u);
    cache.EndFrame();
    // Over many frames of changing sizes the budget holds.
    for (int i = 0; i < 40; ++i) {
        cache.Get(i % 2 ? star : tile, 40.f + static_cast<float>(i) * 3.f, 40.f);
        EXPECT_LE(cache.Bytes(), cache.Budget()) << i;
        cache.EndFrame();
    }
    // An evicted picture comes back as itself, at its size.
    const Picture* again = cache.Get(star, 120, 120);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Side(again, true), render::SvgRasterCache::SnapUp(120));
    (void)first;
}

TEST_F(SvgRasterCacheTest, WhatOneFrameShowsIsNeverEvictedFromUnderIt) {
    render::SvgRasterCache cache(renderer);
    const render::SpriteId star = render::Sprites().Intern("star");
    const render::SpriteId tile = render::Sprites().Intern("tile_grass_light");
    cache.SetBudget(1);
    const Picture* a = cache.Get(star, 60, 60);
    const Picture* b = cache.Get(tile, 60, 60);
    ASSERT_TRUE(a && b);
    // Both are on screen this frame: asking again gives the same textures, nothing redrawn.
    EXPECT_EQ(cache.Get(star, 60, 60), a);
    EXPECT_EQ(cache.Rasterized(), 2u);
    EXPECT_EQ(cache.Evicted(), 0u);
}

TEST(SvgRasterBudget, FollowsTheWindowsArea) {
    using render::SvgRasterCache;
    EXPECT_LE(SvgRasterCache::BudgetFor(1080, 1920), 24u << 20);
    EXPECT_NEAR(static_cast<double>(SvgRasterCache::BudgetFor(2160, 3840)),
                4.0 * static_cast<double>(SvgRasterCache::BudgetFor(1080, 1920)), 1.0);
}

}  // namespace

TEST_F(SvgRasterCacheTest, PicturesRasterizedTogetherAreTheOnesDrawnAfterAndAreHeldOnce) {
    render::SvgRasterCache together(renderer), alone(renderer);
    const char* names[] = {"star", "tile_grass_light", "tile_grass_dark", "hazard", "character"};
    std::vector<render::SvgRasterCache::Wanted> wanted;
    for (const char* name : names) {
        const render::SpriteId id = render::Sprites().Intern(name);
        wanted.push_back({id, 85, 85});
        wanted.push_back({id, 88, 88});  // the same step: one texture
    }
    together.Prefetch(wanted);
    EXPECT_EQ(together.Rasterized(), 5u);
    for (const auto& w : wanted) {
        const Picture* held = together.Find(w.sprite, w.w, w.h);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(together.Get(w.sprite, w.w, w.h), held);
        // The same picture as one rasterized where it is drawn.
        const Picture* serial = alone.Get(w.sprite, w.w, w.h);
        ASSERT_NE(serial, nullptr);
        EXPECT_EQ(Side(held, true), Side(serial, true));
        EXPECT_EQ(Side(held, false), Side(serial, false));
    }
    EXPECT_EQ(together.Rasterized(), 5u);
}
