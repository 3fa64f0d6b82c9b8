/*
 * Runs frames through BeginFrame, Submit and EndFrame without a window, then checks the recorded
 * lists and the captured picture, including its PNG header.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/render/HeadlessRenderer.h"

namespace {

TEST(HeadlessRenderer, KeepsTheListsOfTheLastCompletedFrame) {
    render::HeadlessRenderer r(540, 960);
    render::DrawList world, ui;

    world.AddSprite().sprite = 7;
    r.BeginFrame({});
    r.Submit(world);
    r.EndFrame();
    ASSERT_EQ(r.LastFrame().Sprites().size(), 1u);

    // A frame in progress does not replace what the last one showed.
    ui.AddLabel().text = "Score";
    r.BeginFrame({});
    r.Submit(world);
    r.Submit(ui);
    // Still the first frame's single list; the two submitted since count only after EndFrame.
    EXPECT_EQ(r.LastLists().size(), 1u);
    r.EndFrame();

    ASSERT_EQ(r.LastLists().size(), 2u);
    EXPECT_NE(r.LastLists()[1].FindLabel("Score"), nullptr);
    EXPECT_EQ(r.FramesDrawn(), 2);

    // The caller may reuse its lists: the record is a copy.
    world.Clear();
    EXPECT_EQ(r.LastFrame().Sprites()[0].sprite, 7u);
}

TEST(HeadlessRenderer, ScreenshotIsAPngOfThePlayArea) {
    render::HeadlessRenderer r(36, 64);
    render::FrameView view;
    view.clearColor = render::Color::Hex(0x336699);
    r.BeginFrame(view);
    r.EndFrame();

    render::Image image;
    ASSERT_TRUE(r.Capture(image));
    EXPECT_EQ(image.width, 36);
    EXPECT_EQ(image.height, 64);
    // Pixels read as RGBA with alpha in the lowest byte, so an opaque 0x336699 ends in ff.
    EXPECT_EQ(image.At(10, 10), 0x336699ffu);

    const auto path = std::filesystem::path(LEAFHOP_BINARY_DIR) / "headless_shot.png";
    ASSERT_TRUE(r.SaveScreenshot(path.string()));
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The 8-byte PNG signature and the 25-byte IHDR chunk make 33 bytes. The chunk type starts at
    // 12, width fills bytes 16 to 19 and height 20 to 23, so sizes below 256 sit in the last byte
    // of each.
    ASSERT_GT(bytes.size(), 33u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(bytes.substr(12, 4), "IHDR");
    EXPECT_EQ(static_cast<unsigned char>(bytes[19]), 36);  // width, big-endian
    EXPECT_EQ(static_cast<unsigned char>(bytes[23]), 64);  // height

    EXPECT_FALSE(r.SaveScreenshot("/nonexistent-folder/x.png"));
}

}  // namespace
