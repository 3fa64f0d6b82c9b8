#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "content/GameScenes.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/DataFolder.h"
#include "host/text/Localization.h"
#include "progress/MainManager.h"
#include "tests/desktop/VirtualDisplay.h"
#include "tests/storage/TempFolder.h"
#include "ui/WidgetManager.h"

namespace {

constexpr double kSettingsFrame = 1.0 / 60.0;

// The menus of a returning player in the real window on the virtual display. Screenshots go
// to <build>/screenshots for a person to look at.
class MenuWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(desktoptest::EnsureVirtualDisplay(reason)) << reason;
        previousData = storage::SetDataFolderOverride(folder / "data");
        platform::CloudStore::Shared().SetFolder(std::nullopt);
        platform::CloudStore::Shared().SetAvailable(true);
        platform::SetNetworkReachableOverride(true);
        auto system =
            std::make_unique<audio::AudioSystem>(std::make_shared<audio::HeadlessAudio>());
        system->Clips().SetFolder(LEAFHOP_CONTENT_DIR "/sounds");
        audio::InstallSystem(std::move(system));
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
        render::WindowSettings settings;
        settings.softwareRenderer = true;
        settings.vsync = false;
        std::string error;
        window = render::DesktopWindow::Open(settings, error);
        ASSERT_TRUE(window) << error;
        window->InstallTextMeasurer();
        NewStart();
    }
    void TearDown() override {
        drawer.reset();
        engine.reset();
        window.reset();
        audio::InstallSystem(nullptr);
        platform::SetNetworkReachableOverride(std::nullopt);
        storage::SetDataFolderOverride(previousData);
    }
    void NewStart() {
        drawer.reset();
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        window->SyncScreenSize(*engine);
        drawer = std::make_unique<render::SceneDrawer>(*engine, window->Renderer());
        first = content::RegisterGameScenes(*engine);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PumpEvents(*engine);
            engine->Frame(kSettingsFrame);
        }
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
        return done();
    }
    void Screenshot(const std::string& name) {
        const auto dir = std::filesystem::path(LEAFHOP_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(window->Renderer().SaveScreenshot((dir / (name + ".png")).string()));
    }
    // A player past the tutorial, in the main menu.
    void OpenMenu() {
        ASSERT_TRUE(engine->scenes().LoadNow("Loading"));
        ASSERT_TRUE(RunUntil([&] {
            auto* state = engine->Find<progress::MainManager>();
            return state && state->isGameLoaded;
        }));
        auto* state = engine->Find<progress::MainManager>();
        state->tutorialCompleted = true;
        state->bestScore = 37;
        state->SaveData();
        NewStart();
        ASSERT_TRUE(engine->scenes().LoadNow(first));
        ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
        Frames(90);
    }
    ui::WidgetManager& widgets() { return *engine->Find<ui::WidgetManager>(); }

    testing_support::TempFolder folder;
    std::optional<std::filesystem::path> previousData;
    std::unique_ptr<render::DesktopWindow> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<render::SceneDrawer> drawer;
    std::string first;
};

TEST_F(MenuWindowTest, TheSettingsPopupInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu());
    widgets().SetSettings(true);
    Frames(45);
    auto* texts = engine->Find<text::Localization>();
    ASSERT_EQ(texts->availableLocales().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(texts->SelectLocale(i));
        Frames(3);
        Screenshot("settings_" + texts->selectedLocale()->code);
    }
}

}  // namespace
