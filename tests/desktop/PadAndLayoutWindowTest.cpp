#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/PoolManager.h"
#include "host/uikit/Button.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "ui/PadFocus.h"
#include "ui/WidgetManager.h"

namespace {

// The game played with a pad in the real window, and the cards that once hung over their
// frames, at phone and desktop window sizes. The screenshots are for a person to look at.
class PadAndLayoutWindow : public desktoptest::GameOnScreen {
  protected:
    // A pad button pressed and let go as SDL reports it, through the window's own event pump.
    void PadPress(Uint8 button, int settle = 2) {
        for (const Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.cbutton.which = 0;
            e.cbutton.button = button;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
            Frames(1);
        }
        Frames(settle);
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(window->Handle(), w, h);
        Frames(2);
        window->SyncScreenSize(*engine);
        Frames(3);
    }
    ui::WidgetManager& widgets() { return *engine->Find<ui::WidgetManager>(); }
    bool Shown(const ui::WidgetManager::Panel& p) { return p.alive() && p->activeInHierarchy(); }
};

// A returning player presses A to play, hops with the D-pad (the goal bar fills a little,
// round-ended), pauses with Start and steers the pause menu's ring; the end-of-run and the
// resurrection cards hold together at each window size.
TEST_F(PadAndLayoutWindow, PlayedWithAPadAndTheRunCardsAtEverySize) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(37));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Shown(widgets().PlayButton); }));
    Frames(40);
    PadPress(SDL_CONTROLLER_BUTTON_B);  // nothing to close: it asks whether to quit
    ASSERT_TRUE(Shown(widgets().QuitGame));
    Frames(40);
    Screenshot("pad_menu_quit");
    PadPress(SDL_CONTROLLER_BUTTON_B, 40);  // stays: the ring is back on Play
    ASSERT_FALSE(Shown(widgets().QuitGame));
    Screenshot("pad_menu_ring");
    PadPress(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "Game"; }))
        << "A pressed Play";
    auto inputOpen = [&] {
        auto* hero = engine->Find<player::Player>();
        return hero && hero->CanHandleInput();
    };
    ASSERT_TRUE(RunUntil(inputOpen, 600));
    // Nothing in the way decides the picture.
    auto clearTheWay = [&] {
        auto& spawner = *engine->Find<spawn::SpawnManager>();
        spawner.DestroySpawned();
        for (spawn::ObjectList* placed : {&spawner.spawnedInstant, &spawner.oldSpawnedInstant})
            for (const auto& h : *placed)
                if (h) engine->Find<core::PoolManager>()->DestroySpawned(*h);
    };
    clearTheWay();
    PadPress(SDL_CONTROLLER_BUTTON_DPAD_UP, 0);
    clearTheWay();
    ASSERT_TRUE(RunUntil(
        [&] { return engine->Find<run::GameFlowManager>()->score >= 1 && inputOpen(); }, 240));
    Frames(30);
    Screenshot("pad_goal_bar_nearly_empty");

    PadPress(SDL_CONTROLLER_BUTTON_START, 30);
    ASSERT_TRUE(Shown(widgets().PauseMenu));
    PadPress(SDL_CONTROLLER_BUTTON_DPAD_DOWN, 5);
    auto* focus = engine->Find<ui::PadFocus>();
    ASSERT_NE(focus->Focused(), nullptr);
    EXPECT_EQ(focus->Focused()->object().name, "Exit");
    Screenshot("pad_pause_menu_ring");
    PadPress(SDL_CONTROLLER_BUTTON_B, 40);
    EXPECT_FALSE(Shown(widgets().PauseMenu)) << "B resumes from the pause menu";
    ASSERT_TRUE(RunUntil([&] { return engine->time().scale() == 1.f; }, 300));

    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1280, 720}, std::pair{360, 640}}) {
        Resize(w, h);
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        widgets().ToggleRessurectPlayer();
        Frames(45);
        Screenshot("card_resurrection_" + size);
        widgets().ToggleRessurectPlayer();
        widgets().ToggleEndGame();
        Frames(45);
        Screenshot("card_end_of_run_" + size);
        widgets().ToggleEndGame();
        Frames(30);
    }
}

// Ads off: the diamonds shop's free reward shows disabled.
TEST_F(PadAndLayoutWindow, AnAdOfferShowsDisabledWithAdsOff) {
    ASSERT_NO_FATAL_FAILURE(EarlierStart([](progress::MainManager& m) {
        m.tutorialCompleted = true;
        m.isFreeCoinsGiven = true;
        m.lastTimeDaysInRow = progress::DayStamp(m.Now());
        m.noAds = true;
    }));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return Shown(widgets().PlayButton); }));
    widgets().SetDiamondsShop(true);
    Frames(60);
    engine::SceneObject* free =
        widgets().BuyDiamonds->FindChild("Card")->FindChild("FreeReward")->FindChild("GetFree");
    ASSERT_TRUE(free && free->activeInHierarchy());
    EXPECT_FALSE(free->GetComponent<uikit::Button>()->interactable);
    Screenshot("ads_off_free_reward_disabled");
}

}  // namespace
