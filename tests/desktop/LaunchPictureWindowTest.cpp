#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Ads.h"
#include "content/GameScenes.h"
#include "content/LaunchKey.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/sdl/LaunchPicture.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/DataFolder.h"
#include "services/HouseAdScreen.h"
#include "tests/desktop/GameOnScreen.h"
#include "tests/storage/TempFolder.h"

namespace {

// The whole output as drawn so far (before its present).
std::vector<std::uint8_t> LaunchTestReadOutput(SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    SDL_Rect viewport{};
    SDL_RenderGetViewport(r, &viewport);
    SDL_RenderSetViewport(r, nullptr);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0);
    SDL_RenderSetViewport(r, &viewport);
    return px;
}

struct LaunchTestStart {
    bool shown = false;
    render::LaunchPicture::Key key;
    std::vector<std::uint8_t> onScreen;    // the window right after the launch picture
    std::vector<std::uint8_t> firstFrame;  // the game's own first frame, before its present
    bool houseAdsOnTheFirstFrame = false;
    bool houseAdsAfterIt = false;
};

// Two starts of the game in the real window on one device (one data folder, one picture
// folder), as main() takes them: the first keeps its first frame, the second shows it at once
// and then draws its own, which must be the same picture.
class LaunchPictureWindow : public desktoptest::GameOnScreen,
                            public ::testing::WithParamInterface<bool> {
  protected:
    // Each start opens its own window.
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's GL driver leaves each context's state behind at exit, where LeakSanitizer
        // finds it in a library already unloaded (so no suppression can name it).
        if (!GetParam()) GTEST_SKIP() << "the GL driver's own leaks; runs in the plain build";
#endif
        SetUpDevice();
    }
    void TearDown() override {
        content::BuildHouseAdScreensLater(false);
        GameOnScreen::TearDown();
    }

    LaunchTestStart Start() {
        LaunchTestStart r;
        platform::WindowSettings settings;
        settings.softwareRenderer = GetParam();
        settings.vsync = false;
        settings.pictureCache = (folder / "pictures").string();
        settings.launchKey = content::LaunchKey(content::kLoadingScene);
        std::string error;
        window = platform::DesktopWindow::Open(settings, error);
        EXPECT_TRUE(window) << error;
        if (!window) return r;
        SDL_Renderer* sdl = SDL_GetRenderer(window->Handle());
        r.shown = window->Launch().Shown();
        SDL_GetRendererOutputSize(sdl, &r.key.width, &r.key.height);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl, &info);
        r.key.renderer = info.name;
        r.key.game = settings.launchKey;
        // The software renderer keeps what it showed in the window; GL's front buffer cannot
        // be read back.
        if (r.shown && GetParam()) r.onScreen = LaunchTestReadOutput(sdl);
        window->InstallTextMeasurer();
        engine = std::make_unique<engine::Engine>();
        window->SyncScreenSize(*engine);
        drawer = std::make_unique<render::SceneDrawer>(*engine, window->Renderer());
        content::BuildHouseAdScreensLater(true);
        window->AfterFirstFrame([e = engine.get()] { content::EnsureHouseAdScreens(*e); });
        engine->scenes().LoadNow(content::RegisterGameScenes(*engine));
        if (r.shown)
            window->Renderer().BeforeNextPresent(
                [&r, sdl] { r.firstFrame = LaunchTestReadOutput(sdl); });
        Frames(1);
        r.houseAdsOnTheFirstFrame = engine->Find<services::HouseAdScreen>() != nullptr;
        window->FirstFrameShown();
        r.houseAdsAfterIt = engine->Find<services::HouseAdScreen>() != nullptr;
        window->Launch().WaitForWrite();
        drawer.reset();
        engine.reset();
        window.reset();
        return r;
    }
};

TEST_P(LaunchPictureWindow, TheNextStartShowsTheFirstFrameAtOnceAndThenTheSamePicture) {
    const LaunchTestStart first = Start();
    EXPECT_FALSE(first.shown);
    EXPECT_TRUE(log.Contains("Launch picture not shown: none kept yet")) << log.text();
    // The house ads' screens come once the first frame is out.
    EXPECT_FALSE(first.houseAdsOnTheFirstFrame);
    EXPECT_TRUE(first.houseAdsAfterIt);

    const LaunchTestStart later = Start();
    ASSERT_TRUE(later.shown) << log.text();
    render::LaunchPicture files;
    files.SetFolder(folder / "pictures");
    std::string why;
    const auto kept =
        render::LaunchPicture::ReadFile(files.PathFor(later.key.renderer), later.key, why);
    ASSERT_TRUE(kept) << why;
    if (GetParam()) {
        EXPECT_EQ(later.onScreen, kept->data) << "the copy changed the picture";
    }
    // For a person to look at, beside the other windows' screenshots.
    const auto shots = std::filesystem::path(LEAFHOP_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(kept->data.data()), kept->width, kept->height, 32,
        kept->width * 4, kept->format);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(
        IMG_SavePNG(picture, (shots / ("LaunchPicture_" + later.key.renderer + ".png")).c_str()),
        0);
    SDL_FreeSurface(picture);
    // No jump: the game's own first frame is the picture the player already sees, within the
    // resampling of a picture drawn at a fractional place.
    ASSERT_EQ(later.firstFrame.size(), kept->data.size());
    std::size_t differing = 0;
    int worst = 0;
    for (std::size_t i = 0; i < kept->data.size(); ++i) {
        const int d = std::abs(int(kept->data[i]) - int(later.firstFrame[i]));
        worst = std::max(worst, d);
        if (d > 2) ++differing;
    }
    EXPECT_EQ(differing, 0u) << "worst channel difference " << worst;
    EXPECT_EQ(worst, 0);
}

INSTANTIATE_TEST_SUITE_P(Renderers, LaunchPictureWindow, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "software" : "accelerated";
                         });

}  // namespace
