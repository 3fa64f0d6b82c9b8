/*
 * Checks that a frame saved at one start comes back at the next only when its key matches and its
 * bytes are intact, and that a refusal carries its reason. The file tests call WriteFile and
 * ReadFile directly on one path in a temporary folder, changing either the key asked for or the
 * bytes on disk in between. The surface tests drive a LaunchPicture object instead, through Show,
 * KeepFrame, WriteKept and WaitForWrite, and read the result from the surface's memory. Both
 * groups share one key and one path, so a file written one way can be read the other.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "host/engine/Log.h"
#include "host/render/sdl/LaunchPicture.h"
#include "tests/storage/TempFolder.h"

namespace {

using render::LaunchPicture;

// The size and renderer name describe the surface and renderer that LaunchPictureOnASurface makes,
// so change them together.
LaunchPicture::Key LaunchTestKey() {
    return {40, 24, "software", "scene Loading, language en"};
}

// A picture of the key's size with every pixel different.
LaunchPicture::Pixels LaunchTestPixels(int w = 40, int h = 24) {
    LaunchPicture::Pixels p;
    p.width = w;
    p.height = h;
    p.format = SDL_PIXELFORMAT_ARGB8888;
    p.data.resize(static_cast<std::size_t>(w * h * 4));
    // Bytes 0 to 3 come out as 0, 7, 14 and 255. The i / 251 term shifts the pattern a little
    // every 251 bytes, since i * 7 alone would repeat every 256.
    for (std::size_t i = 0; i < p.data.size(); ++i)
        p.data[i] = static_cast<std::uint8_t>(i % 4 == 3 ? 255 : i * 7 + i / 251);
    return p;
}

class LaunchPictureFile : public ::testing::Test {
  protected:
    // Has to be the name LaunchPicture itself picks in its folder for the software renderer: the
    // surface tests write through this path and read through Show, or the other way round.
    std::filesystem::path Path() const { return folder / "launch-software.frame"; }
    void WriteGood() {
        std::string error;
        // A failed ASSERT here leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(LaunchPicture::WriteFile(Path(), LaunchTestKey(), LaunchTestPixels(), error))
            << error;
    }
    std::string Bytes() const {
        std::ifstream in(Path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before the next ReadFile.
    void Rewrite(const std::string& bytes) const {
        std::ofstream(Path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    testing_support::TempFolder folder;
};

TEST_F(LaunchPictureFile, ComesBackAsItWasAndReplacesTheOldOneWhole) {
    std::string error;
    LaunchPicture::Pixels older = LaunchTestPixels();
    // Turns the first byte from 0 into 255, so the final comparison tells the new file from the
    // old one.
    older.data[0] ^= 0xff;
    ASSERT_TRUE(LaunchPicture::WriteFile(Path(), LaunchTestKey(), older, error)) << error;
    WriteGood();
    std::string why;
    const auto back = LaunchPicture::ReadFile(Path(), LaunchTestKey(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->width, 40);
    EXPECT_EQ(back->height, 24);
    EXPECT_EQ(back->format, static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_EQ(back->data, LaunchTestPixels().data);
    // One file, no temporary left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(e.path(), Path());
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// Each part of the key that changes the first frame: a picture kept for another is not shown.
struct LaunchKeyChange {
    const char* name;
    std::function<void(LaunchPicture::Key&)> change;
    // A part of the expected message; the test searches for it in what ReadFile reports.
    const char* reason;
};

class LaunchPictureKeyChange : public LaunchPictureFile,
                               public ::testing::WithParamInterface<LaunchKeyChange> {};

// The file stays good and only the key asked for changes, so a refusal can come from nothing but
// the comparison of keys.
TEST_P(LaunchPictureKeyChange, ShowsNothingAndSaysWhy) {
    WriteGood();
    LaunchPicture::Key now = LaunchTestKey();
    GetParam().change(now);
    std::string why;
    EXPECT_FALSE(LaunchPicture::ReadFile(Path(), now, why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

// The expected texts describe the file, not the request: asking for a width of 41 still reports
// 40x24. The lambda at the end supplies test names, which gtest limits to letters, digits and
// underscores and wants unique.
INSTANTIATE_TEST_SUITE_P(
    Keys, LaunchPictureKeyChange,
    ::testing::Values(
        LaunchKeyChange{"wider", [](LaunchPicture::Key& k) { k.width = 41; }, "40x24 pixels"},
        LaunchKeyChange{"taller", [](LaunchPicture::Key& k) { k.height = 48; }, "40x24 pixels"},
        LaunchKeyChange{"renderer", [](LaunchPicture::Key& k) { k.renderer = "opengl"; },
                        "the software renderer"},
        LaunchKeyChange{"language",
                        [](LaunchPicture::Key& k) { k.game = "scene Loading, language fr"; },
                        "another language"},
        LaunchKeyChange{"content", [](LaunchPicture::Key& k) { k.game += ", content 1"; },
                        "another language, content"},
        LaunchKeyChange{"no_game_key", [](LaunchPicture::Key& k) { k.game.clear(); },
                        "another language"}),
    [](const ::testing::TestParamInfo<LaunchKeyChange>& info) { return info.param.name; });

// Each way the file can be bad: nothing comes back, and the reason names it.
struct LaunchSpoil {
    const char* name;
    std::function<void(std::string&)> spoil;
    const char* reason;
};

class LaunchPictureSpoiled : public LaunchPictureFile,
                             public ::testing::WithParamInterface<LaunchSpoil> {};

// The reverse of the key tests: the key stays right and the bytes are changed after a good write.
TEST_P(LaunchPictureSpoiled, ShowsNothingAndSaysWhy) {
    WriteGood();
    std::string bytes = Bytes();
    GetParam().spoil(bytes);
    Rewrite(bytes);
    std::string why;
    EXPECT_FALSE(LaunchPicture::ReadFile(Path(), LaunchTestKey(), why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
}

// The cases depend on the file's layout, so the byte offsets must move with it. Byte 33 lies in
// the stored key, and its change must be reported as a renderer mismatch rather than as damage.
INSTANTIATE_TEST_SUITE_P(
    Files, LaunchPictureSpoiled,
    ::testing::Values(
        LaunchSpoil{"empty", [](std::string& b) { b.clear(); }, "shorter than its header"},
        LaunchSpoil{"header_cut", [](std::string& b) { b.resize(20); }, "shorter than its header"},
        LaunchSpoil{"pixels_cut", [](std::string& b) { b.resize(b.size() - 5); }, "cut short"},
        LaunchSpoil{"longer", [](std::string& b) { b += "x"; }, "too long"},
        LaunchSpoil{"not_a_picture", [](std::string& b) { b[0] = 'X'; }, "not a launch picture"},
        LaunchSpoil{"other_format", [](std::string& b) { b[4] = 9; }, "of format 9"},
        LaunchSpoil{"pixel_flipped", [](std::string& b) { b[b.size() / 2] ^= 0x10; }, "damaged"},
        LaunchSpoil{"key_flipped", [](std::string& b) { b[33] ^= 0x01; }, "renderer"},
        // Sizes that would have the reader allocate what it has not checked.
        LaunchSpoil{"absurd_size", [](std::string& b) { b[8] = b[9] = b[10] = '\x7f'; },
                    "a size or format no picture has"},
        LaunchSpoil{"absurd_key", [](std::string& b) { b[20] = b[21] = b[22] = '\x7f'; },
                    "a size or format no picture has"}),
    [](const ::testing::TestParamInfo<LaunchSpoil>& info) { return info.param.name; });

// Compared whole, not searched, because Show's log line carries the same words for a first start.
TEST_F(LaunchPictureFile, NoneKeptYetIsNoFault) {
    std::string why;
    EXPECT_FALSE(LaunchPicture::ReadFile(Path(), LaunchTestKey(), why));
    EXPECT_EQ(why, "none kept yet");
}

// On SDL's software renderer drawing into a plain surface: a frame kept, written and shown
// again gives the same pixels; a mismatch leaves the window as it was and keeps the frame.
class LaunchPictureOnASurface : public LaunchPictureFile {
  protected:
    // If an ASSERT fails here gtest skips the test body but still calls TearDown, which is why
    // both pointers start as null.
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 24, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
    }
    // The renderer draws into the surface without owning it, so it goes first.
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Rows of 32-bit pixels have no padding: 40 * 4 = 160 bytes a row, 3840 in all. That lets a
    // test compare this directly with the data read from a file.
    std::string Pixels() const {
        return {static_cast<const char*>(surface->pixels),
                static_cast<std::size_t>(surface->pitch * surface->h)};
    }
    // A frame with some shapes in it, drawn in a viewport as the game's are.
    void DrawAFrame() {
        // The clear fills the whole target, while the box is offset by the viewport: its left edge
        // lands at 4 + 3 = 7. The viewport stays set on return, so KeepFrame has to take in the
        // four columns on either side of it too.
        SDL_SetRenderDrawColor(renderer, 20, 90, 40, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect viewport{4, 0, 32, 24};
        SDL_RenderSetViewport(renderer, &viewport);
        SDL_SetRenderDrawColor(renderer, 250, 200, 10, 255);
        const SDL_Rect box{3, 5, 10, 7};
        SDL_RenderFillRect(renderer, &box);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(LaunchPictureOnASurface, AFrameKeptIsShownAgainPixelForPixel) {
    std::string drawn;
    {
        LaunchPicture first;
        first.SetFolder(folder.path());
        engine::LogCapture log;
        EXPECT_FALSE(first.Show(renderer, LaunchTestKey()));
        EXPECT_TRUE(log.Contains("Launch picture not shown: none kept yet")) << log.text();
        ASSERT_TRUE(first.WantsFrame());
        DrawAFrame();
        first.KeepFrame(renderer);
        drawn = Pixels();
        // WaitForWrite must come before anything reads the file; its true result says the write
        // succeeded.
        first.WriteKept();
        EXPECT_TRUE(first.WaitForWrite());
    }
    // Wiped so that pixels left from the first drawing cannot pass for a picture shown again.
    std::memset(surface->pixels, 0, drawn.size());
    SDL_RenderSetViewport(renderer, nullptr);
    // A new object, so the picture can only come from the file.
    LaunchPicture later;
    later.SetFolder(folder.path());
    ASSERT_TRUE(later.Show(renderer, LaunchTestKey()));
    EXPECT_TRUE(later.Shown());
    EXPECT_FALSE(later.WantsFrame());
    EXPECT_EQ(Pixels(), drawn);
}

TEST_F(LaunchPictureOnASurface, AMismatchDrawsNothingAndKeepsThisStartsFrame) {
    WriteGood();
    LaunchPicture::Key other = LaunchTestKey();
    other.game = "scene Loading, language de";
    // A fill that neither the stored picture nor DrawAFrame produces, so any drawing by Show would
    // be noticed.
    std::memset(surface->pixels, 0x5a, static_cast<std::size_t>(surface->pitch * surface->h));
    const std::string before = Pixels();
    LaunchPicture picture;
    picture.SetFolder(folder.path());
    engine::LogCapture log;
    EXPECT_FALSE(picture.Show(renderer, other));
    EXPECT_TRUE(log.Contains("Launch picture not shown: it was made for another language"))
        << log.text();
    EXPECT_EQ(Pixels(), before);
    EXPECT_TRUE(picture.WantsFrame());
    DrawAFrame();
    picture.KeepFrame(renderer);
    picture.WriteKept();
    EXPECT_TRUE(picture.WaitForWrite());
    std::string why;
    // Read with the new key from the same path: the German frame has replaced the English one.
    const auto back = LaunchPicture::ReadFile(Path(), other, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(std::string(back->data.begin(), back->data.end()), Pixels());
}

// Without SetFolder the calls must still be harmless, and WaitForWrite returns false because
// nothing was written.
TEST_F(LaunchPictureOnASurface, OffWithoutAFolderItNeitherShowsNorKeeps) {
    LaunchPicture off;
    EXPECT_FALSE(off.Show(renderer, LaunchTestKey()));
    EXPECT_FALSE(off.WantsFrame());
    off.KeepFrame(renderer);
    off.WriteKept();
    EXPECT_FALSE(off.WaitForWrite());
}

}  // namespace
