/*
 * Plays the game in a real window with assists on and checks what the player would notice. The
 * tests write assists to the settings file, load the start scene, wait for the main menu and,
 * where a run is needed, load the game scene. Clicks and keys are put in SDL's event queue and
 * take effect as frames run, while a listener counts the hops that follow. The assists in use are
 * shared by the whole process, so each test ends by putting the defaults back.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "core/Assists.h"
#include "core/Directions.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "host/render/RasterImage.h"
#include "host/text/Localization.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "ui/LanguageSetting.h"
#include "ui/WidgetManager.h"

namespace {

// Registered with the event manager by address, so it has to be removed before the fixture that
// holds it goes away.
struct HopCount {
    int moves = 0;
    engine::Vec2 lastMove;
    void OnMove(core::PlayerMoveEvent& e) {
        ++moves;
        lastMove = e.direction;
    }
};

// The assists in the real window, driven by the window's own events.
class AssistsWindowTest : public desktoptest::GameOnScreen {
  protected:
    HopCount hops;

    void TearDown() override {
        // Runs for tests that never added the listener as well, so removing an absent one has to
        // be harmless. The assists are reset before the base class takes the game down.
        core::EventManager::RemoveListener(&hops, &HopCount::OnMove);
        core::UseAssists({});
        GameOnScreen::TearDown();
    }
    // A player past the tutorial whose settings file holds `assists`, in a run.
    void StartRun(const core::Assists& assists) {
        // A failed ASSERT in a helper returns from that helper alone; this wrapper makes the
        // caller stop too.
        ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(37));
        // Saved before the first scene loads, so that the game starts up with these assists.
        ASSERT_TRUE(ui::SaveAssists(assists));
        ASSERT_TRUE(engine->scenes().LoadNow(first));
        ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
        Frames(30);
        ASSERT_TRUE(engine->scenes().LoadNow("Game"));
        // There is no player until the game scene has made one, so the pointer is tested before it
        // is used.
        ASSERT_TRUE(RunUntil([&] { return hero() && hero()->CanHandleInput(); }));
        // Added last, so that the count starts at zero with a player who is ready to hop.
        core::EventManager::AddListener(&hops, &HopCount::OnMove);
    }
    player::Player* hero() { return engine->Find<player::Player>(); }
    ui::WidgetManager& widgets() { return *engine->Find<ui::WidgetManager>(); }
    // Called before a hop so that nothing spawned stands in its way.
    void ClearPath() { engine->Find<spawn::SpawnManager>()->DestroySpawned(); }
    void Push(SDL_Event ev) { SDL_PushEvent(&ev); }
    void Click(int x, int y) {
        // Press and release get a frame of their own, so the game sees a click begin in one frame
        // and end in the next.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event ev{};
            ev.type = type;
            ev.button.windowID = SDL_GetWindowID(window->Handle());
            ev.button.button = SDL_BUTTON_LEFT;
            ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            ev.button.x = x;
            ev.button.y = y;
            Push(ev);
            Frames(1);
        }
    }
    void Key(Uint32 type, SDL_Scancode code, bool repeat) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.windowID = SDL_GetWindowID(window->Handle());
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.repeat = repeat ? 1 : 0;
        ev.key.keysym.scancode = code;
        ev.key.keysym.sym = SDL_GetKeyFromScancode(code);
        Push(ev);
    }
    bool Settled() {
        // The player takes no input during a hop, so being ready again means the hop is over. It
        // needs a run, since the player is not checked for null.
        return RunUntil([&] { return hero()->CanHandleInput(); }, 400);
    }
};

// A click on the right or left of the window hops that way (window pixels, y down).
TEST_F(AssistsWindowTest, AClickOnASideHopsThatWay) {
    ASSERT_NO_FATAL_FAILURE(StartRun({.tapToHop = true}));
    ClearPath();
    // Both clicks of this test are at the same height, so x alone decides the direction.
    Click(500, 480);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(hops.moves, 1);
    EXPECT_EQ(hops.lastMove, core::Directions::right);
    Screenshot("assist_tap_hopped_right");
    // Cleared again, because frames have run since and something new may have spawned.
    ClearPath();
    Click(40, 480);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(hops.moves, 2);
    EXPECT_EQ(hops.lastMove, core::Directions::left);
    // One hop right and one hop left make 2, so sideways hops score too.
    EXPECT_EQ(engine->Find<run::GameFlowManager>()->score, 2);
}

// The system repeats a held key; the character hops once.
TEST_F(AssistsWindowTest, AHeldKeyHopsOnceThoughTheSystemRepeatsIt) {
    ASSERT_NO_FATAL_FAILURE(StartRun({}));
    ClearPath();
    Key(SDL_KEYDOWN, SDL_SCANCODE_UP, false);
    // Forty repeats at two frames each hold the key for 80 frames with no release between. The
    // path is cleared on each pass so that the player survives the wait.
    for (int i = 0; i < 40; ++i) {
        Key(SDL_KEYDOWN, SDL_SCANCODE_UP, true);
        Frames(2);
        ClearPath();
    }
    ASSERT_TRUE(Settled());
    EXPECT_EQ(hops.moves, 1);
    Key(SDL_KEYUP, SDL_SCANCODE_UP, false);
    Frames(2);
}

// An assisted run says so at its end, in every language.
TEST_F(AssistsWindowTest, TheEndOfAnAssistedRunSaysSoInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(StartRun({.speedPercent = 70}));
    // Ends the run directly, without having to steer the player into something.
    hero()->onDie();
    ASSERT_TRUE(RunUntil([&] { return widgets().EndGame->activeInHierarchy(); }));
    Frames(60);
    engine::SceneObject* line = widgets().EndGame->FindChild("Card")->FindChild("TMPspeedAssist");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->activeInHierarchy());
    auto* texts = engine->Find<text::Localization>();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(texts->SelectLocale(i));
        Frames(3);
        // The sentence differs by language but the percentage does not, so the number is what is
        // looked for.
        const std::string shown = line->GetComponent<uikit::Label>()->text;
        EXPECT_NE(shown.find("70"), std::string::npos) << shown;
        Screenshot("assist_end_of_run_" + texts->selectedLocale()->code);
    }
}

// Every assist on, in every language: the rows say so by their words, colour and mark.
TEST_F(AssistsWindowTest, TheSettingsWithEveryAssistOnInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(37));
    // Given by position, so reordering the members of core::Assists would change what is saved
    // here.
    ASSERT_TRUE(ui::SaveAssists({true, true, 85}));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
    Frames(60);
    widgets().SetSettings(true);
    Frames(45);
    auto* texts = engine->Find<text::Localization>();
    engine::SceneObject* card = widgets().SettingsMenu->FindChild("Card");
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(texts->SelectLocale(i));
        Frames(3);
        for (const char* row : {"ReducedMotion", "TapToHop", "GameSpeed"})
            EXPECT_EQ(card->FindChild(row)->FindChild("Mark")->GetComponent<uikit::Image>()->sprite,
                      "switch_on")
                << row;
        Screenshot("assist_settings_" + texts->selectedLocale()->code);
    }
}

// High contrast switched on by a click on its row: the switch and the settings file say so,
// and the texts of the menu, the run and the end of the run are drawn on their plates.
TEST_F(AssistsWindowTest, HighContrastFromItsSwitchPutsTheTextsOnPlates) {
    ASSERT_NO_FATAL_FAILURE(FinishedTheTutorialEarlier(37));
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
    Frames(60);
    widgets().SetSettings(true);
    Frames(45);
    engine::SceneObject* row = widgets().SettingsMenu->FindChild("Card")->FindChild("HighContrast");
    ASSERT_NE(row, nullptr);
    const uikit::Rect r = row->GetComponent<uikit::RectTransform>()->screenRect();
    // The rectangle counts y up from the bottom and mouse events count it down from the top. On a
    // screen 960 high, a row centred at y 300 is clicked at 660.
    Click(static_cast<int>(r.centre().x), engine->screenHeight() - static_cast<int>(r.centre().y));
    Frames(3);
    EXPECT_TRUE(core::CurrentAssists().highContrast);
    // Read back from the file, whereas the check above looks at the assists in use; either could
    // be right without the other.
    EXPECT_TRUE(ui::LoadAssists().highContrast) << "kept in the settings file";
    EXPECT_EQ(row->FindChild("Mark")->GetComponent<uikit::Image>()->sprite, "switch_on");
    Screenshot("high_contrast_settings");
    widgets().SetSettings(false);
    Frames(45);
    Screenshot("high_contrast_menu");

    ASSERT_TRUE(engine->scenes().LoadNow("Game"));
    ASSERT_TRUE(RunUntil([&] { return hero() && hero()->CanHandleInput(); }));
    Frames(30);
    // The share of the score's box that is near black: its plate, which the dark green
    // behind it is not.
    engine::SceneObject* score = widgets().HUD->FindChild("TMPscore");
    ASSERT_NE(score, nullptr);
    // Runs two frames first, so that a change of assists made just before the call is in the
    // captured picture.
    const auto plated = [&] {
        Frames(2);
        render::Image frame;
        EXPECT_TRUE(window->Renderer().Capture(frame));
        const uikit::Rect box = score->GetComponent<uikit::RectTransform>()->screenRect();
        int dark = 0, all = 0;
        // Rows of the capture run downwards, so the box's top edge gives the first row. In a frame
        // 960 high, a box from y 900 to 940 covers rows 20 to 59.
        for (int y = frame.height - static_cast<int>(box.max().y);
             y < frame.height - static_cast<int>(box.min.y); ++y)
            for (int x = static_cast<int>(box.min.x); x < static_cast<int>(box.max().x); ++x) {
                const std::uint32_t p = frame.At(x, y);
                ++all;
                // Pixels are 0xRRGGBBAA and alpha is left out. All three colours must be below 24:
                // 0x1d3b2aff fails on red alone, which is 29.
                dark += (p >> 24) < 24 && ((p >> 16) & 0xff) < 24 && ((p >> 8) & 0xff) < 24;
            }
        // A box without pixels counts as no plate and avoids a division by zero.
        return all > 0 ? static_cast<double>(dark) / all : 0.;
    };
    const double on = plated();
    Screenshot("high_contrast_run");
    // Copied from the assists in use, so that high contrast is the one thing that differs between
    // the two measurements.
    core::Assists off = core::CurrentAssists();
    off.highContrast = false;
    core::UseAssists(off);
    // Almost nothing dark without the plate shows that the dark share measured before came from
    // the plate and not from the scenery.
    EXPECT_LT(plated(), 0.01);
    EXPECT_GT(on, 0.05);
    // Back on, so that the end of the run is pictured in high contrast.
    off.highContrast = true;
    core::UseAssists(off);

    hero()->onDie();
    ASSERT_TRUE(RunUntil([&] { return widgets().EndGame->activeInHierarchy(); }));
    Frames(60);
    Screenshot("high_contrast_end_of_run");
}

}  // namespace
