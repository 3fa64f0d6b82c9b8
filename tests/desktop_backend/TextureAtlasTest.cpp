/*
 * Checks a texture atlas by placing known pictures and reading its pages back as pixels. Each
 * picture encodes its own coordinates and a seed in its colours, so a misplaced, overwritten or
 * unrepeated texel shows up as a wrong number. The first test goes from picture to slot to page
 * copy to expected colour; the second looks only at acceptance, freeing and the number of pages.
 * The fixture's renderer has to exist before an atlas is built on it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/render/sdl/TextureAtlas.h"

namespace {

using render::TextureAtlas;

// A software renderer drawing into a page-sized surface, so a page can be copied out whole
// and read back.
class TextureAtlasTest : public ::testing::Test {
  protected:
    static constexpr int kSide = TextureAtlas::kPageSide;
    void SetUp() override {
        // ARGB8888 makes a pixel read as a 32-bit integer come out as 0xAARRGGBB, the form Argb()
        // builds.
        target = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    // A w x h picture whose every pixel tells where it is: (x, y, seed) in red, green, blue.
    static SDL_Surface* Picture(int w, int h, std::uint8_t seed) {
        // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any machine, which
        // the byte writes below rely on.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                row[x * 4 + 0] = static_cast<std::uint8_t>(x);
                row[x * 4 + 1] = static_cast<std::uint8_t>(y);
                row[x * 4 + 2] = seed;
                row[x * 4 + 3] = 255;
            }
        }
        return s;
    }
    // The page's pixel at (x, y) as 0xAARRGGBB.
    std::uint32_t PagePixel(SDL_Texture* page, int x, int y) {
        // With blending off, transparent texels overwrite the target too; otherwise pixels from an
        // earlier copy would show through them.
        SDL_SetTextureBlendMode(page, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, page, nullptr, nullptr);
        // SDL may queue draw commands, so the target's memory is read only after a flush.
        SDL_RenderFlush(renderer);
        SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
        const auto* row = static_cast<const std::uint8_t*>(target->pixels) + y * target->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    // Coordinates and seed must stay within 0 to 255, or they spill into the next channel.
    // Argb(39, 29, 1) gives 0xff271d01.
    static std::uint32_t Argb(int x, int y, int seed) {
        return 0xff000000u | (static_cast<std::uint32_t>(x) << 16) |
               (static_cast<std::uint32_t>(y) << 8) | static_cast<std::uint32_t>(seed);
    }
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(TextureAtlasTest, PicturesKeepTheirPixelsApartWithTheirEdgesRepeatedAround) {
    TextureAtlas atlas(renderer);
    const int sizes[][2] = {{40, 30}, {40, 30}, {17, 64}, {200, 9}, {256, 256}, {1, 1}};
    std::vector<TextureAtlas::Slot> slots;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        SDL_Surface* p = Picture(sizes[i][0], sizes[i][1], static_cast<std::uint8_t>(i + 1));
        TextureAtlas::Slot slot;
        ASSERT_TRUE(atlas.Place(p, slot)) << i;
        // The picture is gone before any page is read, so the colour checks below also show that
        // the atlas doesn't depend on the caller's surface.
        SDL_FreeSurface(p);
        EXPECT_EQ(slot.source.w, sizes[i][0]);
        EXPECT_EQ(slot.source.h, sizes[i][1]);
        for (const TextureAtlas::Slot& other : slots) {
            EXPECT_FALSE(SDL_HasIntersection(&slot.cell, &other.cell)) << i;
        }
        slots.push_back(slot);
    }
    // With a single page, the cell comparison above covers all the pictures: rectangles on
    // different pages could share coordinates without touching.
    EXPECT_EQ(atlas.Pages(), 1u);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const SDL_Rect& r = slots[i].source;
        const int seed = static_cast<int>(i + 1);
        // Corners inside, then the border: each edge pixel once more beyond it.
        EXPECT_EQ(PagePixel(slots[i].texture, r.x, r.y), Argb(0, 0, seed)) << i;
        // For the first picture, 40 x 30 with seed 1, this is the texel made from (39, 29).
        EXPECT_EQ(PagePixel(slots[i].texture, r.x + r.w - 1, r.y + r.h - 1),
                  Argb(r.w - 1, r.h - 1, seed))
            << i;
        EXPECT_EQ(PagePixel(slots[i].texture, r.x - 1, r.y + r.h / 2), Argb(0, r.h / 2, seed));
        // Beyond a corner the corner texel itself repeats, here the top right one. In the 1 x 1
        // picture every probe expects (0, 0).
        EXPECT_EQ(PagePixel(slots[i].texture, r.x + r.w, r.y - 1), Argb(r.w - 1, 0, seed));
        EXPECT_EQ(PagePixel(slots[i].texture, r.x + r.w, r.y + r.h), Argb(r.w - 1, r.h - 1, seed));
    }
}

TEST_F(TextureAtlasTest, FreedCellsAreUsedAgainAndTooLargeIsRefused) {
    TextureAtlas atlas(renderer);
    // One pixel over the limit in width is enough for a refusal, however small the height.
    SDL_Surface* big = Picture(TextureAtlas::kMaxSide + 1, 10, 1);
    TextureAtlas::Slot refused;
    EXPECT_FALSE(atlas.Place(big, refused));
    SDL_FreeSurface(big);
    // A changing set of pictures over many rounds: a page's worth at a time, never more pages.
    SDL_Surface* pictures[] = {Picture(120, 120, 1), Picture(100, 60, 2), Picture(60, 100, 3)};
    std::vector<TextureAtlas::Slot> held;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 20; ++i) {
            TextureAtlas::Slot slot;
            // The round shifts the sequence of shapes: round 0 starts with 120 x 120, round 1 with
            // 100 x 60, so space given back meets pictures of other sizes.
            ASSERT_TRUE(atlas.Place(pictures[(round + i) % 3], slot)) << round;
            held.push_back(slot);
        }
        // Give back every other one, oldest first.
        for (std::size_t i = 0; i + 1 < held.size(); i += 2) atlas.Free(held[i]);
        std::vector<TextureAtlas::Slot> kept;
        for (std::size_t i = 1; i < held.size(); i += 2) kept.push_back(held[i]);
        held = kept;
        if (held.size() > 40) {
            for (const auto& s : held) atlas.Free(s);
            held.clear();
        }
    }
    // A thousand placements have been made by now.
    EXPECT_LE(atlas.Pages(), 2u);
    for (SDL_Surface* p : pictures) SDL_FreeSurface(p);
}

}  // namespace
