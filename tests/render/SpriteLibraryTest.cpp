/*
 * Checks how an SVG document yields its size and how the sprite library turns names into ids that
 * are either usable or placeholders. The size reader is tried on bare strings; the library first
 * needs an art root, then Intern looks a name up under it and Info gives the outcome. Log captures
 * are opened before the calls whose warnings are counted, because a failure is reported once and
 * asking again adds nothing. The last test runs the same path over the shipped art.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "host/render/SpriteLibrary.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/HostilePictures.h"
#include "tests/support/LogLines.h"

namespace {

struct SizeCase {
    const char* name;
    const char* svg;
    bool ok;
    // Compared only where ok is true, so refused documents leave it empty.
    render::Vec2 size;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.name;
}

class SvgSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SvgSize, ReadsTheDocumentSize) {
    render::Vec2 size;
    ASSERT_EQ(render::ReadSvgSize(GetParam().svg, size), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_FLOAT_EQ(size.x, GetParam().size.x);
        EXPECT_FLOAT_EQ(size.y, GetParam().size.y);
    }
}

// The cases fix an order of sources. Explicit width and height win, so the first gives 80 by 90
// and not the viewBox's 10 by 10. Without them the last two viewBox numbers count, split by spaces
// or commas. A percentage is no size of its own, so 100% falls back to 50 by 70. An svg element
// with none of these still succeeds, at 100 by 100.
INSTANTIATE_TEST_SUITE_P(
    Documents, SvgSize,
    ::testing::Values(
        SizeCase{
            "WidthHeight", R"(<svg width="80" height="90" viewBox="0 0 10 10">)", true, {80, 90}},
        SizeCase{
            "Pixels", R"(<?xml version="1.0"?><svg height='40px' width='20px'>)", true, {20, 40}},
        SizeCase{"ViewBoxOnly", R"(<svg viewBox="0 0 120 60" xmlns="x">)", true, {120, 60}},
        SizeCase{"CommaViewBox", R"(<svg viewBox="0,0,30,45">)", true, {30, 45}},
        SizeCase{"PercentFallsBack",
                 R"(<svg width="100%" height="100%" viewBox="0 0 50 70">)",
                 true,
                 {50, 70}},
        // stroke-width must not be taken for width
        SizeCase{
            "OtherAttributeNames", R"(<svg stroke-width="3" viewBox="0 0 10 20">)", true, {10, 20}},
        SizeCase{"NoSizeAtAll", R"(<svg xmlns="x">)", true, {100, 100}},
        SizeCase{"NotSvg", "<html><body>nope</body></html>", false, {}},
        SizeCase{"Empty", "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class SpriteLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::path(LEAFHOP_BINARY_DIR) / "test_sprites";
        std::filesystem::create_directories(dir);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the library reads it. The folder may remain from an earlier test; creating it again is
        // no error and the file is simply rewritten.
        std::ofstream(dir / "broken.svg") << "this is not a picture";
        library.SetArtRoot(dir.string());
    }
    std::filesystem::path dir;
    render::SpriteLibrary library;
};

TEST_F(SpriteLibraryTest, GameTilesAreFourUnitsWide) {
    // Replaces the root from SetUp before a name is interned, so the tile is looked up in the
    // game's art.
    library.SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    const auto& tile = library.Info(library.Intern("tile_grass_light"));
    EXPECT_TRUE(tile.usable);
    EXPECT_FLOAT_EQ(tile.size.x, 4);  // the tile grid's pitch
    EXPECT_FLOAT_EQ(tile.size.y, 4);
    EXPECT_EQ(library.Intern("tile_grass_light.svg"), library.Intern("tile_grass_light.svg"));
}

TEST_F(SpriteLibraryTest, MissingAndBrokenFilesAreReportedOnceAndBecomePlaceholders) {
    engine::LogCapture log;
    const auto missing = library.Intern("nowhere");
    const auto broken = library.Intern("broken");
    library.Intern("nowhere");
    library.Intern("broken");

    // Four Intern calls on two names must leave two lines. The full paths below tie one line to
    // each file, so two lines about the same file would fail.
    ASSERT_EQ(testsupport::LineCount(log), 2);
    EXPECT_EQ(testsupport::LinesWith(log, (dir / "nowhere.svg").string()), 1);
    EXPECT_EQ(testsupport::LinesWith(log, (dir / "broken.svg").string()), 1);
    for (auto id : {missing, broken}) {
        // A failed picture still gets an id other than kNoSprite; only its usable flag tells it
        // from a good one.
        EXPECT_NE(id, render::kNoSprite);
        EXPECT_FALSE(library.Info(id).usable);
        EXPECT_FLOAT_EQ(library.Info(id).size.x, 1);
    }
}

TEST_F(SpriteLibraryTest, BackendFailureIsReportedOnce) {
    library.SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    const auto star = library.Intern("star");
    // Opened after Intern, so only lines written by the two reports are counted.
    engine::LogCapture log;
    library.ReportBroken(star, "rasterizer gave nothing");
    library.ReportBroken(star, "rasterizer gave nothing");
    EXPECT_EQ(testsupport::LineCount(log), 1);
    EXPECT_EQ(testsupport::LinesWith(log, "star.svg"), 1);
    EXPECT_FALSE(library.Info(star).usable);
}

// The library reads every picture before any backend rasterizes it: one with numbers no
// picture has is refused there, with one warning, on every target.
class HostilePictureFile : public ::testing::TestWithParam<testsupport::HostilePicture> {
  protected:
    testing_support::TempFolder art;
};

TEST_P(HostilePictureFile, IsRefusedWithOneWarningAndDrawnAsThePlaceholder) {
    const testsupport::HostilePicture& picture = GetParam();
    std::ofstream(art / (picture.name + ".svg")) << picture.svg;
    render::SpriteLibrary library;
    library.SetArtRoot(art.path().string());
    engine::LogCapture log;
    const auto id = library.Intern(picture.name);
    // Asking again must not add a second warning; the line count below covers both calls.
    library.Intern(picture.name);

    const render::SpriteInfo& info = library.Info(id);
    EXPECT_EQ(info.usable, picture.why.empty());
    // An empty why marks a picture that has to be accepted: it must load without a log line, and
    // the checks that follow, which are about refusals, do not apply.
    if (picture.why.empty()) {
        EXPECT_EQ(testsupport::LineCount(log), 0) << log.text();
        return;
    }
    ASSERT_EQ(testsupport::LineCount(log), 1) << log.text();
    EXPECT_EQ(testsupport::LinesWith(log, (art / (picture.name + ".svg")).string()), 1);
    EXPECT_EQ(testsupport::LinesWith(log, picture.why), 1) << log.text();
    engine::LogLevel level{};
    ASSERT_TRUE(log.LevelOf(picture.name, level));
    EXPECT_EQ(level, engine::LogLevel::Warning);
    EXPECT_TRUE(info.svg.empty());  // nothing left for a backend to rasterize
    EXPECT_FLOAT_EQ(info.size.x, 1);
    EXPECT_FLOAT_EQ(info.size.y, 1);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostilePictureFile,
                         ::testing::ValuesIn(testsupport::HostilePictures()),
                         [](const auto& info) { return info.param.name; });

// The check refuses none of the art the game ships.
TEST(ShippedArt, EveryPictureIsUsable) {
    render::SpriteLibrary library;
    library.SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    engine::LogCapture log;
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LEAFHOP_CONTENT_DIR "/art")) {
        if (entry.path().extension() != ".svg") continue;
        ++pictures;
        EXPECT_TRUE(library.Info(library.Intern(entry.path().filename().string())).usable)
            << entry.path();
    }
    // With an empty folder the loop would check nothing and still pass, so a minimum count is
    // required.
    EXPECT_GT(pictures, 100);
    EXPECT_EQ(log.text(), "");
}

}  // namespace
