// A frame recorded from the game's window and replayed by the bare replay program draws the same
// pixels as the game did: the recording holds every call and every picture the frame drew from.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/render/RasterImage.h"
#include "tests/desktop/GameOnScreen.h"

namespace {

const std::filesystem::path kReplay =
    std::filesystem::path(LEAFHOP_BINARY_DIR) / "bench" / "replay" / "FrameReplay";

class DrawRecordingOnScreen : public desktoptest::GameOnScreen {
  protected:
    // Records the next frame, replays it once in software, and compares the two pictures.
    void ExpectTheReplayDrawsTheFrame(const std::string& name) {
        if (!std::filesystem::exists(kReplay)) GTEST_SKIP() << "no replay program at " << kReplay;
        // Beside the screenshots, to be looked at when the pictures differ.
        const std::filesystem::path recording =
            std::filesystem::path(LEAFHOP_BINARY_DIR) / "screenshots" / ("frame-" + name);
        std::filesystem::remove_all(recording);
        const int before = window->Renderer().FramesRecorded();
        window->Renderer().RecordNextFrame(recording.string());
        Frames(1);
        ASSERT_EQ(window->Renderer().FramesRecorded(), before + 1);
        render::Image game;
        ASSERT_TRUE(window->Renderer().Capture(game));
        Screenshot("recorded-" + name);

        const std::filesystem::path replayed = std::filesystem::path(LEAFHOP_BINARY_DIR) /
                                               "screenshots" / ("replayed-" + name + ".png");
        // The sanitizer build's replay, like the game, keeps what D-Bus allocates for good.
        std::ofstream(folder / "lsan.supp") << "leak:libdbus-1.so\n";
        const char* lsan = std::getenv("LSAN_OPTIONS");
        const std::string command =
            "LSAN_OPTIONS='" + std::string(lsan ? lsan : "") + (lsan ? ":" : "") +
            "print_suppressions=0:suppressions=" + (folder / "lsan.supp").string() + "' " +
            kReplay.string() + " " + recording.string() + " --software --frames 1 --screenshot " +
            replayed.string() + " > " + (folder / "replay.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << std::ifstream(folder / "replay.txt").rdbuf();
        SDL_Surface* loaded = IMG_Load(replayed.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        ASSERT_EQ(rgba->w, game.width);
        ASSERT_EQ(rgba->h, game.height);
        long differing = 0;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                const std::size_t at = (static_cast<std::size_t>(y) * game.width + x) * 4;
                // The window has no alpha to speak of: colours only. A picture that a helper
                // thread finished beside another in the atlas during the frame can move the
                // filtered edge of its neighbour by a step or two; a call missing, misplaced or
                // drawn with the wrong state moves far more.
                for (int ch = 0; ch < 3; ++ch)
                    if (std::abs(row[x * 4 + ch] - game.rgba[at + ch]) > 2) {
                        ++differing;
                        break;
                    }
            }
        }
        SDL_FreeSurface(rgba);
        EXPECT_EQ(differing, 0) << "of " << game.width * game.height << " pixels";
    }
};

TEST_F(DrawRecordingOnScreen, AFrameOfARunReplaysToTheSamePixels) {
    ASSERT_TRUE(StartClearedRun());
    Frames(30);
    ExpectTheReplayDrawsTheFrame("run");
}

TEST_F(DrawRecordingOnScreen, TheMainMenuReplaysToTheSamePixels) {
    FinishedTheTutorialEarlier(10);
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
    Frames(30);
    ExpectTheReplayDrawsTheFrame("menu");
}

}  // namespace
