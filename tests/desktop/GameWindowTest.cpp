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
#include "host/engine/Log.h"
#include "host/platform/CloudStore.h"
#include "host/platform/Reachability.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/render/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/DataFolder.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "tests/storage/TempFolder.h"
#include "ui/WidgetManager.h"

namespace {

class GameWindowTest : public desktoptest::GameOnScreen {
  protected:
    // Distinct colours in a coarse sample of the last frame: a drawn screen has many.
    std::size_t Colours() {
        render::Image image;
        EXPECT_TRUE(window->Renderer().Capture(image));
        std::set<std::uint32_t> colours;
        for (int y = 0; y < image.height; y += 9)
            for (int x = 0; x < image.width; x += 9) colours.insert(image.At(x, y));
        return colours.size();
    }
    const std::string& Scene() const { return engine->scenes().activeName(); }
    ui::WidgetManager& Widgets() { return *engine->Find<ui::WidgetManager>(); }
    bool InputOpen() {
        auto* hero = engine->Find<player::Player>();
        return hero != nullptr && hero->CanHandleInput();
    }
    void Tap(engine::SceneObject& target) {
        const engine::Vec2 at = target.GetComponent<uikit::RectTransform>()->screenRect().centre();
        engine->input().PointerDown(at);
        Frames(1);
        engine->input().PointerUp(at);
        Frames(1);
    }
    engine::SceneObject& CardChild(const ui::WidgetManager::Panel& panel, const char* name) {
        return *panel->FindChild("Card")->FindChild(name);
    }
    // The colour of the cards' cream at the middle of the window: a panel is up.
    bool CardInTheMiddle() {
        render::Image image;
        EXPECT_TRUE(window->Renderer().Capture(image));
        const std::uint32_t p = image.At(image.width / 2, image.height / 2 + 40);
        const int r = static_cast<int>(p >> 24), g = static_cast<int>((p >> 16) & 0xff),
                  b = static_cast<int>((p >> 8) & 0xff);
        return r > 230 && g > 220 && b > 190;
    }
};

TEST_F(GameWindowTest, AFreshInstallOpensThroughTheLeavesIntoARun) {
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    Frames(2);
    Screenshot("01_loading");
    EXPECT_GT(Colours(), 20u);
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game"; }));
    Frames(6);
    Screenshot("02_game_covered");
    Frames(90);
    Screenshot("03_game");
    EXPECT_GT(Colours(), 20u);
}

}  // namespace

namespace {

TEST_F(GameWindowTest, AReturningPlayerOpensIntoTheMenuAndThePlayButtonStartsARun) {
    {
        // An earlier start of the game on this device finished the tutorial.
        engine::Engine earlier;
        content::RegisterGameScenes(earlier);
        ASSERT_TRUE(earlier.scenes().LoadNow("Loading"));
        for (int i = 0; i < 30; ++i) earlier.Frame(kFrame);
        auto* state = earlier.Find<progress::MainManager>();
        ASSERT_TRUE(state && state->isGameLoaded);
        state->tutorialCompleted = true;
        state->bestScore = 42;
        state->SaveData();
    }
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "MainMenu"; }));
    Frames(90);
    Screenshot("04_main_menu");
    EXPECT_GT(Colours(), 20u);

    // The play button sits in the middle of the lower half (canvas y 960 - 260).
    const float scale = static_cast<float>(engine->screenWidth()) / 1080.f;
    const engine::Vec2 play{540.f * scale, 700.f * scale};
    engine->input().PointerDown(play);
    Frames(2);
    engine->input().PointerUp(play);
    Frames(20);
    Screenshot("05_leaves_closing");
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game"; }, 120));
}

}  // namespace

namespace {

TEST_F(GameWindowTest, TheRunsPanelsAsAPlayerSeesThem) {
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Scene() == "Game" && InputOpen(); }));
    // Six hops with the way cleared, by key as on a keyboard.
    auto& flow = *engine->Find<run::GameFlowManager>();
    for (int i = 0; i < 6; ++i) {
        engine->Find<spawn::SpawnManager>()->DestroySpawned();
        const int before = flow.score;
        engine->input().KeyPressed(engine::Key::W);
        Frames(1);
        engine->input().KeyReleased(engine::Key::W);
        ASSERT_TRUE(RunUntil([&] { return flow.score == before + 1 && InputOpen(); }, 240));
        if (i == 0) {
            Frames(40);
            Screenshot("06_after_a_hop");
        }
    }
    engine->Find<player::Player>()->onDie();
    Frames(20);
    Screenshot("07_death");
    ASSERT_TRUE(RunUntil([&] { return Widgets().RessurectPlayer->activeInHierarchy(); }, 300));
    Frames(20);
    Screenshot("08_resurrection_offer");
    EXPECT_TRUE(CardInTheMiddle());
    Tap(CardChild(Widgets().RessurectPlayer, "NoThanks"));
    ASSERT_TRUE(RunUntil([&] { return Widgets().EndGame->activeInHierarchy(); }, 60));
    Frames(20);
    Screenshot("09_end_of_run");
    EXPECT_TRUE(CardInTheMiddle());

    Tap(CardChild(Widgets().EndGame, "Restart"));
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 300));
    Tap(*Widgets().HUD->FindChild("TopBar")->FindChild("Pause"));
    Frames(5);
    Screenshot("10_paused");
    EXPECT_TRUE(CardInTheMiddle());
    Tap(CardChild(Widgets().PauseMenu, "Resume"));
    Frames(70);
    Screenshot("11_countdown");
    EXPECT_EQ(engine->time().scale(), 0.f);
}

}  // namespace
