#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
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
    // A step is its own step.
    for (float px : {40.f, 90.f, 150.f, 700.f}) {
        const int step = render::SvgRasterCache::SnapUp(px);
        EXPECT_EQ(render::SvgRasterCache::SnapUp(static_cast<float>(step)), step) << px;
    }
    EXPECT_EQ(render::SvgRasterCache::SnapUp(100000.f), 2048);
}

// A picture is rasterized at the whole pixels it is copied into, whatever its file's shape and
// however the loader rounds, so a copy at rest is never a scaled one: the file's shape fitted
// into the rectangle is stretched to fill it once, as every copy used to stretch it.
struct DrawnCase {
    const char* name;
    const char* sprite;
    float w, h;  // drawn
};

class SvgRasterDrawnSize : public SvgRasterCacheTest,
                           public ::testing::WithParamInterface<DrawnCase> {};

TEST_P(SvgRasterDrawnSize, APictureIsTheWholePixelsItIsDrawnAt) {
    const DrawnCase& c = GetParam();
    render::SvgRasterCache cache(renderer);
    const render::SpriteId sprite = render::Sprites().Intern(c.sprite);
    // New, then at rest for a few frames: the same picture throughout, made once.
    ASSERT_NE(cache.Get(sprite, c.w, c.h), nullptr);
    for (std::uint64_t i = 0; i < render::SvgRasterCache::kSettleFrames + 2; ++i) {
        cache.EndFrame();
        const Picture* p = cache.Get(sprite, c.w, c.h);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Side(p, true), static_cast<int>(c.w));
        EXPECT_EQ(Side(p, false), static_cast<int>(c.h));
    }
    EXPECT_EQ(cache.Rasterized(), 1u);
    EXPECT_EQ(cache.StoodIn(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SvgRasterDrawnSize,
    ::testing::Values(
        // Square, where the loader gives a pixel more (217 x 217 for 216).
        DrawnCase{"square", "tutorial_spotlight", 216, 216},
        DrawnCase{"squareOdd", "tutorial_spotlight", 215, 215},
        // 3:2 drawn far wider, as the lessons' card: the height binds, the width is stretched.
        DrawnCase{"heightBinds", "panel_wide", 667, 200},
        // A side the picture covers part of its last pixel.
        DrawnCase{"partialWidth", "bubble_princess", 91, 44},
        DrawnCase{"partialWidthNarrow", "bubble_princess", 67, 33},
        // Art spilling over the file's box.
        DrawnCase{"artPastTheBox", "tutorial_arrow", 76, 52}),
    [](const ::testing::TestParamInfo<DrawnCase>& info) { return info.param.name; });

TEST_F(SvgRasterCacheTest, NearSizesOnTheMoveShareAStepAndEachRestsAtItsOwnSize) {
    render::SvgRasterCache cache(renderer);
    const render::SpriteId leaf = render::Sprites().Intern("star");
    // A leaf growing a few pixels a frame, from 100 to 200: a few textures, not one a frame.
    for (float px = 100; px <= 200; px += 4) {
        const Picture* p = cache.Get(leaf, px, px);
        ASSERT_NE(p, nullptr);
        // Never blown up from a smaller one.
        EXPECT_GE(Side(p, true), px) << px;
        cache.EndFrame();
    }
    EXPECT_LE(cache.Rasterized(), 6u);
    // Resting at 150: drawn from a size above at first, then its own.
    const std::uint64_t made = cache.Rasterized();
    const Picture* p = nullptr;
    for (std::uint64_t i = 0; i < render::SvgRasterCache::kSettleFrames; ++i) {
        p = cache.Get(leaf, 150, 150);
        ASSERT_NE(p, nullptr);
        cache.EndFrame();
    }
    EXPECT_EQ(Side(p, true), 150);
    EXPECT_EQ(cache.Rasterized(), made + 1);
    // A picture in motion whose edges fall on 150 and 151 pixels by turns rests all the same:
    // both sizes made once, then nothing more.
    for (int i = 0; i < 12; ++i) {
        const float w = i % 2 ? 151.f : 150.f;
        const Picture* q = cache.Get(leaf, w, w, 150.4f, 150.4f);
        ASSERT_NE(q, nullptr);
        if (i > static_cast<int>(render::SvgRasterCache::kSettleFrames)) {
            EXPECT_EQ(Side(q, true), static_cast<int>(w)) << i;
        }
        cache.EndFrame();
    }
    EXPECT_EQ(cache.Rasterized(), made + 2);
    // A small picture (a particle, an icon) rests at its step: its sizes share a texture.
    const Picture* small = nullptr;
    for (float px : {40.f, 41.f, 42.f}) {
        for (std::uint64_t i = 0; i < render::SvgRasterCache::kSettleFrames; ++i) {
            small = cache.Get(leaf, px, px);
            cache.EndFrame();
        }
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(Side(small, true), render::SvgRasterCache::SnapUp(px));
    }
    EXPECT_EQ(cache.Rasterized(), made + 3);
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
    // 256 px: 256 KB, over the budget alone. The star held stands in until the size has stayed
    // a few frames; then it is rasterized and the oldest go.
    for (std::uint64_t i = 0; i < render::SvgRasterCache::kSettleFrames; ++i) {
        const Picture* big = cache.Get(star, 250, 250);
        ASSERT_NE(big, nullptr);
        const bool last = i + 1 == render::SvgRasterCache::kSettleFrames;
        EXPECT_EQ(Side(big, true), last ? 250 : Side(first, true));
        EXPECT_EQ(cache.Evicted(), last ? cache.Evicted() : 0u);
        if (!last) cache.EndFrame();
    }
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
    EXPECT_GE(Side(again, true), 120);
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

// Copies of one picture growing one after the other to rest and shrinking away again, as the
// leaves cover and uncover the screen: more sizes at once than the budget holds.
struct Transition {
    const char* name;
    int copies;
    float rest;            // pixels at rest
    float stagger;         // frames between the copies' starts
    std::uint64_t budget;  // bytes
};

class SvgRasterTransition : public SvgRasterCacheTest,
                            public ::testing::WithParamInterface<Transition> {};

TEST_P(SvgRasterTransition, TheBudgetHoldsEveryFrameAndPicturesAreRightAtRestAndNeverBlownUp) {
    const Transition& t = GetParam();
    render::SvgRasterCache cache(renderer);
    cache.SetBudget(t.budget);
    const render::SpriteId leaf = render::Sprites().Intern("leaf_green");
    const render::SpriteId tile = render::Sprites().Intern("tile_grass_light");
    constexpr int kGrow = 20;  // frames from nothing to rest
    // An overshoot past rest, as the leaves' ease gives them.
    auto scaleAt = [&](int frame, int copy) {
        const float x = std::clamp(
            (static_cast<float>(frame) - t.stagger * static_cast<float>(copy)) / kGrow, 0.f, 1.f);
        return x < 0.8f ? x * 1.375f : 1.1f - (x - 0.8f) * 0.5f;
    };
    const int frames = kGrow + static_cast<int>(t.stagger * static_cast<float>(t.copies)) + 10;
    auto drawFrame = [&](auto sizeOf, bool shrinking) {
        ASSERT_NE(cache.Get(tile, 200, 200), nullptr);  // the backdrop, always there
        for (int c = 0; c < t.copies; ++c) {
            const float px = sizeOf(c);
            if (px < 0.5f) continue;
            const Picture* p = cache.Get(leaf, px, px);
            ASSERT_NE(p, nullptr);
            // On its way out a picture is drawn from a step above: scaled down, never blown up.
            if (shrinking) {
                EXPECT_GE(Side(p, true), px - 0.5f) << c;
            }
        }
        EXPECT_LE(cache.Bytes(), cache.Budget());
        cache.EndFrame();
    };
    for (int f = 0; f <= frames; ++f)
        drawFrame([&](int c) { return scaleAt(f, c) * t.rest; }, false);
    // At rest every copy is the picture of its own size.
    for (int c = 0; c < t.copies; ++c) {
        const Picture* p = cache.Get(leaf, t.rest, t.rest);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Side(p, true), static_cast<int>(t.rest));
        EXPECT_EQ(Side(p, false), static_cast<int>(t.rest));
    }
    cache.EndFrame();
    const std::uint64_t beforeShrink = cache.Rasterized();
    // Down to half the size in six frames, as fast as the leaves go: every frame is drawn from
    // the step held at rest.
    constexpr int kShrink = 6;
    for (int f = 0; f <= kShrink; ++f) {
        drawFrame([&](int) { return t.rest * (1.f - static_cast<float>(f) / (2 * kShrink)); },
                  true);
    }
    EXPECT_EQ(cache.Rasterized(), beforeShrink);
    EXPECT_LE(cache.PeakBytes(), cache.Budget());
    EXPECT_GT(cache.StoodIn(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, SvgRasterTransition,
    ::testing::Values(Transition{"staggered", 6, 180.f, 2.f, 600u << 10},
                      Transition{"together", 6, 180.f, 0.f, 600u << 10},
                      Transition{"slow", 3, 240.f, 6.f, 900u << 10},
                      // Room for little more than the backdrop and one copy at rest.
                      Transition{"tight", 5, 150.f, 1.f, 300u << 10}),
    [](const ::testing::TestParamInfo<Transition>& info) { return info.param.name; });

TEST_F(SvgRasterCacheTest, AStepOnTheMoveIsDrawnFromTheNearestStepAboveThenRasterizedAtRest) {
    render::SvgRasterCache cache(renderer);
    const render::SpriteId star = render::Sprites().Intern("star");
    // Made growing: a step below is no stand-in for a larger one.
    const Picture* small = cache.Get(star, 100, 100);
    const Picture* middle = cache.Get(star, 200, 200);
    const Picture* large = cache.Get(star, 400, 400);
    ASSERT_TRUE(small && large && middle);
    EXPECT_EQ(cache.Rasterized(), 3u);
    cache.EndFrame();
    const std::uint64_t made = cache.Rasterized();
    // 150 px: the 200 step (nearest above) stands in while the size is new.
    for (std::uint64_t i = 1; i < render::SvgRasterCache::kSettleFrames; ++i) {
        EXPECT_EQ(cache.Get(star, 150, 150), middle);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.Rasterized(), made);
    // Asked for long enough: its own size.
    const Picture* own = cache.Get(star, 150, 150);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(Side(own, true), 150);
    EXPECT_EQ(cache.Rasterized(), made + 1);
    cache.EndFrame();
    // Nothing held within an octave above: made at once.
    const Picture* tiny = cache.Get(star, 30, 30);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(Side(tiny, true), render::SvgRasterCache::SnapUp(30));
}

TEST(SvgRasterBudget, HoldsTheMostOneFrameDrawsAndFollowsTheWindowsArea) {
    using render::SvgRasterCache;
    // One frame of the leaves' transition over a run at 1080 x 1920: 52.4 MB (window bench).
    EXPECT_GE(SvgRasterCache::BudgetFor(1080, 1920), 53u << 20);
    // At 540 x 960: 18.5 MB.
    EXPECT_GE(SvgRasterCache::BudgetFor(540, 960), 19u << 20);
    EXPECT_GT(SvgRasterCache::BudgetFor(2160, 3840), 3 * SvgRasterCache::BudgetFor(1080, 1920));
}

}  // namespace

TEST_F(SvgRasterCacheTest, PicturesRasterizedTogetherAreTheOnesDrawnAfterAndAreHeldOnce) {
    render::SvgRasterCache together(renderer), alone(renderer);
    const char* names[] = {"star", "tile_grass_light", "tile_grass_dark", "hazard", "character"};
    std::vector<render::SvgRasterCache::Wanted> wanted;
    for (const char* name : names) {
        const render::SpriteId id = render::Sprites().Intern(name);
        wanted.push_back({id, 85, 85});
        wanted.push_back({id, 85, 85});  // the same size: one texture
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
