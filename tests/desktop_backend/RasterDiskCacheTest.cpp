/*
 * Checks the on-disk store of rasterized pictures, first by itself and then beneath the picture
 * cache that uses it. An entry is found by the SVG text together with the asked width and height,
 * and must come back with the same pixels. The tests then damage entries, overfill the folder and
 * give it a path that cannot exist; each time the cache has to answer with a miss rather than a
 * wrong picture or a failure. Each test works in its own temporary folder, removed at the end.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/RasterDiskCache.h"
#include "host/render/sdl/SvgRasterCache.h"

namespace {

// Serves only as key text in the tests that call the disk cache directly: the pixels stored with
// it come from Picture, not from drawing this circle.
const std::string kDiskSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
    "<circle cx=\"5\" cy=\"5\" r=\"4\" fill=\"#3a7\"/></svg>";

class RasterDiskCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string;
        // afterwards it holds the real folder name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "leafhop-pictures-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // This subfolder does not exist yet, so the cache has to make it.
        cache.SetFolder(folder / "pictures");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // A picture of w x h with every pixel different.
    static SDL_Surface* Picture(int w, int h) {
        // The caller owns the surface and frees it.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<std::uint32_t*>(s->pixels);
        // Pixel 0 is 0x01020304, pixel 1 is 0x02040608, and so on. The product may wrap, which is
        // well defined for unsigned values, and no value repeats at these sizes. Indexing straight
        // through relies on rows of 4-byte pixels having no padding.
        for (int i = 0; i < w * h; ++i) px[i] = 0x01020304u * static_cast<std::uint32_t>(i + 1);
        return s;
    }
    static bool Same(SDL_Surface* a, SDL_Surface* b) {
        // The sizes and format are compared first, so memcmp never reads past the smaller picture.
        return a->w == b->w && a->h == b->h && a->format->format == b->format->format &&
               std::memcmp(a->pixels, b->pixels, static_cast<std::size_t>(a->w * a->h * 4)) == 0;
    }
    std::filesystem::path folder;
    render::RasterDiskCache cache;
};

TEST_F(RasterDiskCacheTest, APictureComesBackAsItWasForItsOwnTextAndSizeOnly) {
    SDL_Surface* p = Picture(24, 16);
    // The key says 24 x 20 while the picture is 24 x 16: the size asked for and the size of the
    // result may differ, and the entry must keep both apart.
    cache.Store(kDiskSvg, 24, 20, p);
    SDL_Surface* back = cache.Load(kDiskSvg, 24, 20);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(Same(p, back));
    SDL_FreeSurface(back);
    // Another size, or the picture edited: a miss, and the entry stays for its own.
    EXPECT_EQ(cache.Load(kDiskSvg, 24, 24), nullptr);
    EXPECT_EQ(cache.Load(kDiskSvg + " ", 24, 20), nullptr);
    // A plain miss is not a rejection; that count is for entries that were found but were bad.
    EXPECT_EQ(cache.Rejected(), 0u);
    EXPECT_TRUE(std::filesystem::exists(cache.PathOf(kDiskSvg, 24, 20)));
    // Nothing but the entry is left in the folder: no temporary file.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(cache.Folder())) {
        EXPECT_EQ(e.path().extension(), ".px") << e.path();
        ++files;
    }
    EXPECT_EQ(files, 1);
    SDL_FreeSurface(p);
}

// Each way an entry can be bad: ignored, removed, and the next store makes it good again.
struct Spoiled {
    const char* name;
    // Changes the entry's bytes in place, and may change their number too.
    std::function<void(std::string&)> spoil;
};

class RasterDiskCacheSpoiled : public RasterDiskCacheTest,
                               public ::testing::WithParamInterface<Spoiled> {};

TEST_P(RasterDiskCacheSpoiled, IsIgnoredWithALogLineRemovedAndMadeAgain) {
    SDL_Surface* p = Picture(20, 20);
    cache.Store(kDiskSvg, 20, 20, p);
    const std::filesystem::path path = cache.PathOf(kDiskSvg, 20, 20);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    GetParam().spoil(bytes);
    {
        // Truncating matters for the shortened cases: without it the old tail would remain in the
        // file and undo the cut.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    EXPECT_EQ(cache.Load(kDiskSvg, 20, 20), nullptr);
    EXPECT_EQ(cache.Rejected(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
    cache.Store(kDiskSvg, 20, 20, p);
    SDL_Surface* back = cache.Load(kDiskSvg, 20, 20);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(Same(p, back));
    SDL_FreeSurface(back);
    SDL_FreeSurface(p);
}

// The picture is 20 x 20 x 4 = 1600 bytes, so the cuts and the two added bytes show up as a wrong
// length. The flipped pixel changes one bit in the middle and leaves the length alone, so only a
// check over the contents can notice it. The absurd size sets four bytes to 0x7f, which reads as
// 0x7f7f7f7f, about 2.1 billion, in either byte order.
INSTANTIATE_TEST_SUITE_P(
    Entries, RasterDiskCacheSpoiled,
    ::testing::Values(Spoiled{"empty", [](std::string& b) { b.clear(); }},
                      Spoiled{"header_cut", [](std::string& b) { b.resize(20); }},
                      Spoiled{"pixels_cut", [](std::string& b) { b.resize(b.size() - 7); }},
                      Spoiled{"longer", [](std::string& b) { b += "xx"; }},
                      Spoiled{"not_a_picture", [](std::string& b) { b[0] = 'X'; }},
                      Spoiled{"older_format", [](std::string& b) { b[4] = 0; }},
                      Spoiled{"pixel_flipped", [](std::string& b) { b[b.size() / 2] ^= 0x10; }},
                      // A giant size that would make the reader allocate what it has not checked.
                      Spoiled{"absurd_size",
                              [](std::string& b) { b[16] = b[17] = b[18] = b[19] = '\x7f'; }}),
    [](const ::testing::TestParamInfo<Spoiled>& info) { return info.param.name; });

TEST_F(RasterDiskCacheTest, TheFolderStaysWithinItsBoundTheLeastRecentlyUsedGoingFirst) {
    SDL_Surface* p = Picture(64, 64);  // 16 KB an entry
    // The bound is 102400 bytes and the pixels of one entry take 64 x 64 x 4 = 16384, so at most
    // six entries fit and twenty stores must push some out.
    cache.SetFolder(folder / "bounded", 100u << 10);
    // A trailing SVG comment gives each entry a text, and so a key, of its own.
    const std::string first = kDiskSvg + "<!--0-->";
    cache.Store(first, 64, 64, p);
    for (int i = 1; i < 20; ++i) {
        // The first is used all along: it stays.
        SDL_FreeSurface(cache.Load(first, 64, 64));
        cache.Store(kDiskSvg + "<!--" + std::to_string(i) + "-->", 64, 64, p);
        // Added up from the files themselves, so the bound is tested on what is really on disk and
        // not on the cache's own count.
        std::uintmax_t total = 0;
        for (const auto& e : std::filesystem::directory_iterator(cache.Folder()))
            total += e.file_size();
        EXPECT_LE(total, 100u << 10) << i;
    }
    SDL_Surface* kept = cache.Load(first, 64, 64);
    EXPECT_NE(kept, nullptr);
    SDL_FreeSurface(kept);
    // Entry 1 was stored early and never loaded again, so it is among those that went, while the
    // older first entry stayed because each load renewed it.
    EXPECT_EQ(cache.Load(kDiskSvg + "<!--1-->", 64, 64), nullptr);
    SDL_FreeSurface(p);
}

TEST_F(RasterDiskCacheTest, AFolderThatCannotBeMadeTurnsTheCacheOffAndPlayGoesOn) {
    // A plain file stands where a parent folder would be needed, so making the folder fails
    // whatever the user's permissions are.
    std::ofstream(folder / "file") << "x";
    cache.SetFolder(folder / "file" / "pictures");
    SDL_Surface* p = Picture(8, 8);
    cache.Store(kDiskSvg, 8, 8, p);
    EXPECT_FALSE(cache.On());
    EXPECT_EQ(cache.Load(kDiskSvg, 8, 8), nullptr);
    SDL_FreeSurface(p);
}

// Through the picture cache: a second start reads what the first rasterized, the same pixels.
TEST_F(RasterDiskCacheTest, ALaterStartReadsThePicturesTheFirstRasterized) {
    render::Sprites().Reset();
    render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    const render::SpriteId star = render::Sprites().Intern("star");
    {
        // The inner scope ends the first cache before the second is built, so the disk folder is
        // the only thing that carries pictures over.
        render::SvgRasterCache first(renderer);
        first.Disk().SetFolder(folder / "starts");
        ASSERT_NE(first.Get(star, 90, 90), nullptr);
        first.EndFrame();  // the first frame writes nothing
        EXPECT_EQ(first.Disk().Stored(), 0u);
        // The write happens at this second frame end; without it the later cache would find
        // nothing to load.
        first.EndFrame();
        EXPECT_EQ(first.Disk().Stored(), 1u);
        EXPECT_EQ(first.Rasterized(), 1u);
    }
    render::SvgRasterCache later(renderer);
    later.Disk().SetFolder(folder / "starts");
    const render::SvgRasterCache::Picture* p = later.Get(star, 90, 90);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(later.Rasterized(), 0u);
    EXPECT_EQ(later.Loaded(), 1u);
    EXPECT_EQ(p->source.w, 90);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    render::Sprites().Reset();
}

}  // namespace
