/*
 * Checks chosen keys, the controls page and enlarged text in the real window. Bindings and text
 * size are saved to the settings before the start scene is loaded, and keys then arrive as SDL
 * events over a few frames. Hops are counted by a listener and the controls page is judged by its
 * status line. The large text test mostly leaves screenshots to be looked at, and its assertions
 * make sure the screens are reached.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/Assists.h"
#include "core/Directions.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "host/engine/Bindings.h"
#include "host/text/Localization.h"
#include "host/uikit/Label.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "ui/ControlsManager.h"
#include "ui/ControlsSetting.h"
#include "ui/LanguageSetting.h"
#include "ui/WidgetManager.h"

namespace {

// A running count, not a flag, so that a hop too many is noticed as well as a missing one.
struct ChosenHops {
    int moves = 0;
    engine::Vec2 lastMove;
    void OnMove(core::PlayerMoveEvent& e) {
        ++moves;
        lastMove = e.direction;
    }
};

// The player's own keys and the larger text in the real window, driven by its own events.
class ControlsWindowTest : public desktoptest::GameOnScreen {
  protected:
    ChosenHops hops;

    void TearDown() override {
        // Taken off while the counter still exists; the assists are process-wide and would
        // otherwise carry the large text into the next test.
        core::EventManager::RemoveListener(&hops, &ChosenHops::OnMove);
        core::UseAssists({});
        GameOnScreen::TearDown();
    }
    player::Player* hero() { return engine->Find<player::Player>(); }
    ui::WidgetManager& widgets() { return *engine->Find<ui::WidgetManager>(); }
    // Starts again from the first scene, so whatever a test wants the game to read at start-up
    // must be saved before this call.
    void ToTheMenu() {
        ASSERT_TRUE(engine->scenes().LoadNow(first));
        ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
        Frames(60);
    }
    void Tap(SDL_Scancode code) {
        // Two frames after the press and two after the release, so that the two never fall into
        // the same frame.
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event ev{};
            ev.type = type;
            ev.key.windowID = SDL_GetWindowID(window->Handle());
            ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.key.keysym.scancode = code;
            ev.key.keysym.sym = SDL_GetKeyFromScancode(code);
            SDL_PushEvent(&ev);
            Frames(2);
        }
    }
    bool Settled() {
        // Needs a run, because the player is used without a null check.
        return RunUntil([&] { return hero()->CanHandleInput(); }, 400);
    }
};

// Up moved to I in the settings file: I hops up through the window's keyboard, W no longer
// does, and the up arrow still does.
TEST_F(ControlsWindowTest, AChosenKeyHopsThroughTheWindow) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(37));
    engine::Bindings mine;
    // Up's entry alone is replaced; the other actions keep their default keys.
    mine.keys[static_cast<size_t>(engine::Action::Up)] = engine::Key::I;
    ASSERT_TRUE(ui::SaveControls(mine));
    ASSERT_NO_FATAL_FAILURE(ToTheMenu());
    ASSERT_TRUE(engine->scenes().LoadNow("Game"));
    ASSERT_TRUE(RunUntil([&] { return hero() && hero()->CanHandleInput(); }));
    core::EventManager::AddListener(&hops, &ChosenHops::OnMove);
    auto clear = [&] { engine->Find<spawn::SpawnManager>()->DestroySpawned(); };
    clear();
    Tap(SDL_SCANCODE_I);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(hops.moves, 1);
    EXPECT_EQ(hops.lastMove, core::Directions::up);
    clear();
    Tap(SDL_SCANCODE_W);
    // Waiting for the player to be ready would end at once, since no hop is under way. A fixed 30
    // frames gives a wrong hop time to show.
    Frames(30);
    EXPECT_EQ(hops.moves, 1) << "W is nobody's key now";
    clear();
    Tap(SDL_SCANCODE_UP);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(hops.moves, 2);
    // Two hops and 2 points: the press of W added nothing.
    EXPECT_EQ(engine->Find<run::GameFlowManager>()->score, 2);
}

// The controls page, chosen and refused by the keyboard, in English and German.
TEST_F(ControlsWindowTest, TheControlsPageSaysWhatItWaitsForAndWhatItRefused) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(37));
    ASSERT_NO_FATAL_FAILURE(ToTheMenu());
    // The settings are opened first, because closing the controls page has to lead back to them.
    widgets().SetSettings(true);
    Frames(45);
    widgets().SetControls(true);
    Frames(45);
    ASSERT_TRUE(widgets().ControlsMenu->activeInHierarchy());
    auto* texts = engine->Find<text::Localization>();
    // German comes last and stays selected, which the German texts expected further down rely on.
    for (const char* code : {"en", "de"}) {
        ASSERT_TRUE(texts->SelectLocale(code));
        Frames(3);
        Screenshot(std::string("controls_page_") + code);
    }
    // Up waits for a key; the window's D is Right's and refused; Escape leaves it as it was
    // and the page open; the next Escape, with nothing waiting, closes the page.
    auto* page = widgets().ControlsMenu->GetComponent<ui::ControlsManager>();
    auto* status = widgets().ControlsMenu->FindChild("Card")->FindChild("Status");
    auto said = [&] { return status->GetComponent<uikit::Label>()->text; };
    // Entry 0 is Up, the action that now waits for a key.
    page->Choose(0);
    Frames(2);
    Screenshot("controls_page_waiting_de");
    Tap(SDL_SCANCODE_D);
    EXPECT_EQ(said(), "D ist schon belegt: Rechts");
    Screenshot("controls_page_refused_de");
    // Chosen again so that the Escape below has a waiting action to cancel.
    page->Choose(0);
    Frames(2);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(said(), "Nichts geändert");
    EXPECT_TRUE(widgets().ControlsMenu->activeInHierarchy());
    // Neither the refused D nor the cancelled choice changed a binding.
    EXPECT_EQ(engine->input().bindings(), engine::Bindings{});
    Tap(SDL_SCANCODE_ESCAPE);
    Frames(45);
    EXPECT_FALSE(widgets().ControlsMenu->activeInHierarchy());
    EXPECT_TRUE(widgets().SettingsMenu->activeInHierarchy());
}

// The largest text on the screens a player sees most, in English, German (the longest) and
// Russian.
TEST_F(ControlsWindowTest, TheScreensAtTheLargestText) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(37));
    // Saved once for all three languages; each pass loads the start scene again and picks it up.
    ASSERT_TRUE(ui::SaveAssists({.textSizePercent = 150}));
    for (const char* code : {"en", "de", "ru"}) {
        // The pass before ended on the end screen, so each language begins from the menu again.
        ASSERT_NO_FATAL_FAILURE(ToTheMenu());
        ASSERT_TRUE(engine->Find<text::Localization>()->SelectLocale(code));
        Frames(3);
        const std::string at = std::string("_text150_") + code;
        Screenshot("menu" + at);
        using Set = void (ui::WidgetManager::*)(bool);
        // Pointers to member functions let one loop open, picture and close three menus. The first
        // entry spells out the pair's type and the braced ones after it take theirs from it.
        for (const auto& [name, set] :
             {std::pair<const char*, Set>{"settings", &ui::WidgetManager::SetSettings},
              {"shop", &ui::WidgetManager::SetSkinsShop},
              {"quests", &ui::WidgetManager::SetQuestMenu}}) {
            (widgets().*set)(true);
            // Time for the menu to finish opening, so the picture does not catch it halfway.
            Frames(45);
            Screenshot(name + at);
            (widgets().*set)(false);
            Frames(45);
        }
        widgets().SetSettings(true);
        Frames(45);
        widgets().SetControls(true);
        Frames(45);
        Screenshot("controls" + at);
        // Closed in the reverse of the order they were opened in.
        widgets().SetControls(false);
        widgets().SetSettings(false);
        Frames(45);
        ASSERT_TRUE(engine->scenes().LoadNow("Game"));
        ASSERT_TRUE(RunUntil([&] { return hero() && hero()->CanHandleInput(); }));
        engine->Find<spawn::SpawnManager>()->DestroySpawned();
        // One hop, so the HUD is pictured with a run under way.
        Tap(SDL_SCANCODE_W);
        ASSERT_TRUE(Settled());
        Screenshot("run_hud" + at);
        hero()->onDie();
        ASSERT_TRUE(RunUntil([&] { return widgets().EndGame->activeInHierarchy(); }));
        Frames(90);
        Screenshot("end_screen" + at);
    }
}

}  // namespace
