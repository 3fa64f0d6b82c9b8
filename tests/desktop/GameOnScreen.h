#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/GameScenes.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/DataFolder.h"
#include "player/Player.h"
#include "progress/DaysInRow.h"
#include "progress/MainManager.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/VirtualDisplay.h"
#include "tests/storage/TempFolder.h"

namespace desktoptest {

// The real game in the real window (a 540 x 960 software-rendered window on a virtual
// display), on a fresh install, driven frame by frame on a virtual clock. Screenshots go to
// <build>/screenshots for a person to look at.
class GameOnScreen : public ::testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        SetUpDevice();
        if (HasFatalFailure()) return;
        platform::WindowSettings settings;
        settings.softwareRenderer = true;
        settings.vsync = false;
        std::string error;
        window = platform::DesktopWindow::Open(settings, error);
        ASSERT_TRUE(window) << error;
        window->InstallTextMeasurer();
        engine = std::make_unique<engine::Engine>();
        window->SyncScreenSize(*engine);
        drawer = std::make_unique<render::SceneDrawer>(*engine, window->Renderer());
        first = content::RegisterGameScenes(*engine);
    }
    // The virtual display, a fresh data folder, a reachable network, silent sound, the art:
    // everything but the window.
    void SetUpDevice() {
        std::string reason;
        ASSERT_TRUE(EnsureVirtualDisplay(reason)) << reason;
        previousData = storage::SetDataFolderOverride(folder / "data");
        platform::SetNetworkReachableOverride(true);
        auto system =
            std::make_unique<audio::AudioSystem>(std::make_shared<audio::HeadlessAudio>());
        system->Clips().SetFolder(LEAFHOP_CONTENT_DIR "/sounds");
        audio::InstallSystem(std::move(system));
        render::Sprites().SetArtRoot(LEAFHOP_CONTENT_DIR "/art");
    }
    void TearDown() override {
        drawer.reset();
        engine.reset();
        window.reset();
        audio::InstallSystem(nullptr);
        platform::SetNetworkReachableOverride(std::nullopt);
        storage::SetDataFolderOverride(previousData);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            window->PumpEvents(*engine);
            engine->Frame(kFrame);
        }
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 900) {
        for (int i = 0; i < maxFrames && !done(); ++i) Frames(1);
        return done();
    }
    // An earlier start of the game on this device, which left its game state as `change` says.
    void EarlierStart(const std::function<void(progress::MainManager&)>& change) {
        engine::Engine earlier;
        content::RegisterGameScenes(earlier);
        ASSERT_TRUE(earlier.scenes().LoadNow("Loading"));
        for (int i = 0; i < 30; ++i) earlier.Frame(kFrame);
        auto* state = earlier.Find<progress::MainManager>();
        ASSERT_TRUE(state && state->isGameLoaded);
        change(*state);
        state->SaveData();
    }
    // An earlier start of the game on this device finished the tutorial.
    void FinishedTheTutorialEarlier(int bestScore) {
        EarlierStart([&](progress::MainManager& state) {
            state.tutorialCompleted = true;
            state.bestScore = bestScore;
            // The welcome-back coins and today's reward already had: the menu opens with no
            // popup over it.
            state.isFreeCoinsGiven = true;
            state.lastTimeDaysInRow = progress::DayStamp(state.Now());
        });
    }
    // A run of a player who has finished the tutorial, with input open and the first tile
    // cleared.
    bool StartClearedRun() {
        FinishedTheTutorialEarlier(10);
        if (::testing::Test::HasFatalFailure() || !engine->scenes().LoadNow(first)) return false;
        if (!RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; })) return false;
        if (!engine->scenes().LoadNow("Game")) return false;
        if (!RunUntil([&] {
                auto* p = engine->Find<player::Player>();
                return p && p->CanHandleInput();
            }))
            return false;
        engine->Find<spawn::SpawnManager>()->DestroySpawned();
        return true;
    }
    std::filesystem::path Screenshot(const std::string& name) {
        const auto dir = std::filesystem::path(LEAFHOP_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const auto path = dir / (name + ".png");
        EXPECT_TRUE(window->Renderer().SaveScreenshot(path.string())) << path;
        return path;
    }

    engine::LogCapture log;
    testing_support::TempFolder folder;
    std::optional<std::filesystem::path> previousData;
    std::unique_ptr<platform::DesktopWindow> window;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<render::SceneDrawer> drawer;
    std::string first;
};

}  // namespace desktoptest
