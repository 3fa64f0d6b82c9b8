#include <gtest/gtest.h>

#include <string>

#include "core/PoolManager.h"
#include "host/uikit/Button.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "spawn/SpawnManager.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/DialogManager.h"
#include "ui/PadFocus.h"
#include "ui/WidgetManager.h"

namespace {

constexpr int kPad = 5;

// The real scenes played with a gamepad only: its events go in as the window's backend puts
// them, the game reads nothing but the engine's actions.
class GamepadPlay : public scenetest::SceneFixture {
  protected:
    void Push(engine::PadButton b, int settle = 1) {
        e().input().PadButtonPressed(kPad, b);
        Frames(1);
        e().input().PadButtonReleased(kPad, b);
        Frames(settle);
    }
    player::Player* hero() { return e().Find<player::Player>(); }
    run::GameFlowManager& flow() { return *e().Find<run::GameFlowManager>(); }
    bool InputOpen() { return hero() && hero()->CanHandleInput(); }
    ui::PadFocus& focus() { return *e().Find<ui::PadFocus>(); }
    bool Shown(const ui::WidgetManager::Panel& p) { return p.alive() && p->activeInHierarchy(); }
    // A returning player's run, in play, with nothing on the tiles to decide the test.
    void InARun() {
        ASSERT_NO_FATAL_FAILURE(ReturningPlayer([](progress::MainManager&) {}));
        ASSERT_TRUE(RunUntil([&] { return Shown(widgets().PlayButton); }, 120));
        Frames(30);
        EXPECT_EQ(focus().Focused(), nullptr) << "nobody steers yet";
        // The first press of the pad is A: it plays at once.
        Push(engine::PadButton::A);
        ASSERT_TRUE(RunUntilScene("Game")) << "A on the main menu plays";
        ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    }
    void ClearTheWay() {
        auto& spawner = *e().Find<spawn::SpawnManager>();
        spawner.DestroySpawned();
        for (spawn::ObjectList* placed : {&spawner.spawnedInstant, &spawner.oldSpawnedInstant})
            for (const auto& h : *placed)
                if (h) e().Find<core::PoolManager>()->DestroySpawned(*h);
    }
};

TEST_F(GamepadPlay, APlaysTheStickHopsOncePerPushStartPausesAndResumes) {
    ASSERT_NO_FATAL_FAILURE(InARun());
    ClearTheWay();
    // Held for a second: one hop.
    e().input().PadAxisMoved(kPad, engine::PadAxis::LeftY, 1.f);
    Frames(1);
    e().input().PadAxisMoved(kPad, engine::PadAxis::LeftY, 0.9f);
    ClearTheWay();
    ASSERT_TRUE(RunUntil([&] { return flow().score == 1 && InputOpen(); }, 240));
    Frames(60);
    EXPECT_EQ(flow().score, 1) << "a held stick is one hop";
    e().input().PadAxisMoved(kPad, engine::PadAxis::LeftY, 0.f);
    Frames(1);
    ClearTheWay();
    Push(engine::PadButton::Up, 0);
    ClearTheWay();
    ASSERT_TRUE(RunUntil([&] { return flow().score == 2 && InputOpen(); }, 240)) << "D-pad hop";

    Push(engine::PadButton::Start);
    EXPECT_TRUE(Shown(widgets().PauseMenu));
    EXPECT_EQ(e().time().scale(), 0.f);
    Push(engine::PadButton::Start);
    EXPECT_FALSE(Shown(widgets().PauseMenu));
    EXPECT_TRUE(Shown(widgets().Countdown));
    ASSERT_TRUE(RunUntil([&] { return e().time().scale() == 1.f; }, 240));
    Push(engine::PadButton::B);
    EXPECT_TRUE(Shown(widgets().PauseMenu)) << "B pauses as Escape does";
}

// The pause menu steered with the pad: the ring starts on its main button, the D-pad moves it,
// A presses what it is on.
TEST_F(GamepadPlay, TheRingMovesOverThePauseMenuAndAPressesWhereItIs) {
    ASSERT_NO_FATAL_FAILURE(InARun());
    Push(engine::PadButton::Start, 30);
    ASSERT_TRUE(Shown(widgets().PauseMenu));
    ASSERT_NE(focus().Focused(), nullptr);
    EXPECT_EQ(focus().Focused()->object().name, "Resume");
    EXPECT_TRUE(focus().ring->activeSelf());
    Push(engine::PadButton::Down);
    ASSERT_NE(focus().Focused(), nullptr);
    EXPECT_EQ(focus().Focused()->object().name, "Exit");
    Push(engine::PadButton::Up);
    EXPECT_EQ(focus().Focused()->object().name, "Resume");
    Push(engine::PadButton::Down);
    Push(engine::PadButton::A);
    EXPECT_TRUE(RunUntilScene("MainMenu")) << "A pressed Exit";
}

// Hops on the keys show no ring over the popup that follows; the arrow keys in it do, and Enter
// presses where it is.
TEST_F(GamepadPlay, KeysShowTheRingOnlyOnceTheySteerAPopup) {
    ASSERT_NO_FATAL_FAILURE(ReturningPlayer([](progress::MainManager&) {}));
    ASSERT_TRUE(RunUntil([&] { return Shown(widgets().PlayButton); }, 120));
    Frames(30);
    Press(engine::Key::Enter);
    ASSERT_TRUE(RunUntilScene("Game")) << "Enter plays";
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    e().input().PointerDown({10.f, 10.f});  // a click: the ring is for keys and pads only
    Frames(1);
    e().input().PointerUp({10.f, 10.f});
    Frames(1);
    ClearTheWay();
    Press(engine::Key::W);
    ClearTheWay();
    ASSERT_TRUE(RunUntil([&] { return flow().score == 1 && InputOpen(); }, 240));
    Press(engine::Key::Escape);
    Frames(30);
    ASSERT_TRUE(Shown(widgets().PauseMenu));
    EXPECT_FALSE(focus().ring->activeSelf()) << "W and Escape steer nothing";
    Press(engine::Key::S);
    EXPECT_TRUE(focus().ring->activeSelf()) << "the first arrow shows where the ring is";
    EXPECT_EQ(focus().Focused()->object().name, "Resume");
    Press(engine::Key::S);
    EXPECT_EQ(focus().Focused()->object().name, "Exit");
    Press(engine::Key::Enter);
    EXPECT_TRUE(RunUntilScene("MainMenu"));
}

// A press meant for a trap or the last hop does not buy anything in the popup that came up
// under the thumb.
TEST_F(GamepadPlay, APopupThatJustOpenedIgnoresA) {
    ASSERT_NO_FATAL_FAILURE(InARun());
    Push(engine::PadButton::Start, 0);
    ASSERT_TRUE(Shown(widgets().PauseMenu));
    Push(engine::PadButton::A, 0);
    EXPECT_TRUE(Shown(widgets().PauseMenu)) << "A too soon did nothing";
}

// A pad pulled out in the middle of a run pauses it; pulled out in the menu, nothing happens.
TEST_F(GamepadPlay, APadPulledOutPausesTheRun) {
    ASSERT_NO_FATAL_FAILURE(InARun());
    e().input().PadAdded(kPad);
    Frames(2);
    e().input().PadRemoved(kPad);
    Frames(2);
    EXPECT_TRUE(Shown(widgets().PauseMenu));
    EXPECT_EQ(e().time().scale(), 0.f);
    e().input().PadAdded(kPad);
    e().input().PadRemoved(kPad);  // again, while paused: still the one pause menu
    Frames(2);
    EXPECT_TRUE(Shown(widgets().PauseMenu));
}

// On the main menu the ring starts on Play and reaches the menu's other buttons: down from Play
// to the quests, right to the settings, whose popup A opens.
TEST_F(GamepadPlay, TheRingGoesFromPlayToTheMenusButtons) {
    ASSERT_NO_FATAL_FAILURE(ReturningPlayer([](progress::MainManager&) {}));
    ASSERT_TRUE(RunUntil([&] { return Shown(widgets().PlayButton); }, 120));
    Frames(30);
    Push(engine::PadButton::B);  // nothing to close on the menu: it asks whether to quit
    ASSERT_TRUE(Shown(widgets().QuitGame));
    Push(engine::PadButton::B, 40);  // and B again stays
    EXPECT_FALSE(Shown(widgets().QuitGame));
    ASSERT_NE(focus().Focused(), nullptr);
    EXPECT_EQ(focus().Focused()->object().name, "Button");
    Push(engine::PadButton::Down);
    EXPECT_EQ(focus().Focused()->object().name, "Quests") << "straight below";
    Push(engine::PadButton::Right);
    ASSERT_EQ(focus().Focused()->object().name, "Settings");
    Push(engine::PadButton::A, 40);
    EXPECT_TRUE(Shown(widgets().SettingsMenu));
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(GamepadPlay, BClosesThePopupOnTopAndAAdvancesADialog) {
    ASSERT_NO_FATAL_FAILURE(ReturningPlayer([](progress::MainManager&) {}));
    widgets().SetSettings(true);
    Frames(40);
    ASSERT_TRUE(Shown(widgets().SettingsMenu));
    Push(engine::PadButton::B, 40);
    EXPECT_FALSE(Shown(widgets().SettingsMenu));
    EXPECT_EQ(scene(), "MainMenu") << "B in the menu with nothing open does not play";

    auto* dialogs = e().Find<ui::DialogManager>();
    ASSERT_NE(dialogs, nullptr);
    dialogs->ShowDialog("story");
    Frames(30);
    ASSERT_EQ(dialogs->dialogIndex(), 0);
    EXPECT_EQ(focus().Focused(), nullptr) << "no ring on the menu under the dialog";
    Push(engine::PadButton::A);
    EXPECT_EQ(dialogs->dialogIndex(), 1) << "A is the dialog's tap";
    Frames(120);
    EXPECT_EQ(scene(), "MainMenu") << "and nothing under the dialog heard it";
}

}  // namespace
