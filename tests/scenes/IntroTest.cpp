/*
 * Plays the story on the main menu up to the load of Game, driven by taps and the W key. Most
 * tests first get past a fresh install's opening run, then replace intro()->dialogPack with a
 * short pack whose entries are predictable, and only then start the story. After that they
 * alternate waiting frames with single inputs. Progress is read from the two animators, the
 * entries bound to the text labels and the current scene. Waits are counted in frames, with 60 of
 * them to a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/anim/Animator.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/RectTransform.h"
#include "run/GameFlowManager.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/DialogPack.h"
#include "ui/Intro.h"
#include "ui/PlayButton.h"
#include "ui/WidgetManager.h"

namespace {

// The story on the real main menu, told by taps and keys through the engine's input.
class IntroTest : public scenetest::SceneFixture {
  protected:
    // The first start of the game on a fresh install, past its first run, back in the menu.
    void OpenMenuOnFirstStart() {
        Start();
        ASSERT_TRUE(RunUntilScene("Game"));
        ASSERT_TRUE(e().scenes().LoadNow("MainMenu"));
        Frames(40);
        CloseOffers();  // the first start's daily reward
        ASSERT_NE(intro(), nullptr);
    }
    // Looked up again at each call, because these tests load scenes in between and a kept pointer
    // could belong to the scene before.
    ui::Intro* intro() { return e().Find<ui::Intro>(); }
    ui::WidgetManager& widgets() { return *e().Find<ui::WidgetManager>(); }
    anim::Animator& princess() { return *intro()->princessAnimator.Get(); }
    anim::Animator& witch() { return *intro()->witchAnimator.Get(); }
    // Reads the localization entry instead of the displayed text, so the checks don't depend on
    // the language or on a translation being there.
    static std::string Entry(const engine::Handle<uikit::Label>& label) {
        return label->object().GetComponent<text::LocalizationBinding>()->entry();
    }

    // Press and release go in on separate frames, so a tap takes two frames. Tests that count time
    // closely have to include them.
    void TapAt(engine::Vec2 p) {
        e().input().PointerDown(p);
        Frames(1);
        e().input().PointerUp(p);
        Frames(1);
    }
    void TapScreen() { TapAt({540.f, 960.f}); }
    void TapButton(engine::SceneObject& o) {
        TapAt(o.GetComponent<uikit::RectTransform>()->screenRect().centre());
    }
    // Takes two frames just as TapAt does, so a test can switch between key and tap without
    // changing its waits.
    void PressW() {
        e().input().KeyPressed(engine::Key::W);
        Frames(1);
        e().input().KeyReleased(engine::Key::W);
        Frames(1);
    }
    // Starts the story from the Story button and waits for its first line.
    void TellFromStoryButton() {
        TapButton(*widgets().MainMenu->FindChild("Story"));
        ASSERT_TRUE(intro()->telling());
        // The first line comes 0.6 s after the start, which is 36 frames; 50 leaves some room.
        Frames(50);
    }
    // The story and its way into the game, given a generous time per step.
    bool ReachesTheGame() { return RunUntilScene("Game", 240); }

    // Numbers the entries by position: Pack({"Princess", "Witch"}) gives line_0 to the Princess
    // and line_1 to the Witch. An entry read from a label therefore tells how far the story has
    // come.
    static std::shared_ptr<const ui::DialogPack> Pack(const std::vector<const char*>& speakers) {
        auto pack = std::make_shared<ui::DialogPack>();
        pack->name = "story";
        for (size_t i = 0; i < speakers.size(); ++i) {
            ui::DialogItem item;
            item.characterName = speakers[i];
            item.text = "line_" + std::to_string(i);
            pack->dialogs.push_back(item);
        }
        return pack;
    }
};

TEST_F(IntroTest, TheFirstStartPlaysOnceThroughTheStoryThenStraightIntoRuns) {
    Start();
    ASSERT_TRUE(RunUntilScene("Game")) << "a fresh install opens into a run, not the story";
    EXPECT_TRUE(state()->isFirstLaunch);
    ASSERT_TRUE(e().scenes().LoadNow("MainMenu"));
    CloseOffers();  // the first start's daily reward
    ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeSelf(); }, 120));
    Frames(60);  // the leaves have blown away

    TapButton(*widgets().PlayButton->FindChild("Button"));
    ASSERT_TRUE(intro()->telling()) << "Play tells the story first";
    Frames(30);
    EXPECT_FALSE(widgets().PlayButton->activeSelf()) << "the play button leaves";
    EXPECT_TRUE(widgets().Intro->activeSelf());
    const size_t lines = intro()->dialogPack->dialogs.size();
    EXPECT_GE(lines, 5u);
    EXPECT_LE(lines, 8u);
    // The bound is inclusive because the story takes one input more than it has lines: five lines
    // need six taps.
    for (size_t i = 0; i <= lines; ++i) {
        Frames(45);
        TapScreen();
    }
    ASSERT_TRUE(ReachesTheGame());

    // Later in the same start, Play opens the run at once.
    ASSERT_TRUE(e().scenes().LoadNow("MainMenu"));
    ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeSelf(); }, 120));
    Frames(60);
    TapButton(*widgets().PlayButton->FindChild("Button"));
    EXPECT_FALSE(intro()->telling());
    // The story would wait for taps and none are sent after the button, so reaching Game shows
    // that it wasn't told again.
    EXPECT_TRUE(RunUntilScene("Game", 80));
}

TEST_F(IntroTest, AfterTheFirstStartPlayStartsTheRunAtOnce) {
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    state()->tutorialCompleted = true;
    // Saved before the engine is replaced, because the second start goes by the save: with the
    // tutorial completed it opens in the menu instead of a run.
    state()->SaveData();
    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    EXPECT_FALSE(state()->isFirstLaunch);
    CloseOffers();
    ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeSelf(); }, 120));
    Frames(30);
    TapButton(*widgets().PlayButton->FindChild("Button"));
    EXPECT_FALSE(intro()->telling());
    EXPECT_TRUE(RunUntilScene("Game", 80));
}

// A pack of N lines needs N + 1 inputs: one after each line, one more before the Princess
// leaves; taps and W count alike.
struct InputsCase {
    const char* name;
    std::vector<const char*> speakers;
    bool byKey;
};

// gtest finds this function by argument-dependent lookup and prints the case's name in place of
// the struct's raw bytes.
void PrintTo(const InputsCase& c, std::ostream* os) {
    *os << c.name;
}

class IntroInputs : public IntroTest, public ::testing::WithParamInterface<InputsCase> {};

TEST_P(IntroInputs, NLinesNeedNPlusOneInputs) {
    OpenMenuOnFirstStart();
    intro()->dialogPack = Pack(GetParam().speakers);
    TellFromStoryButton();
    const size_t n = GetParam().speakers.size();
    for (size_t i = 0; i < n; ++i) {
        Frames(40);
        GetParam().byKey ? PressW() : TapScreen();
    }
    // Five seconds without input, long enough to show that the story doesn't end by itself. For
    // the Alternating case, four inputs have gone in by now and the fifth, below, opens the game.
    Frames(300);
    EXPECT_EQ(scene(), "MainMenu") << "still waiting for the last input";
    EXPECT_NE(princess().currentStateName(), "away");
    GetParam().byKey ? PressW() : TapScreen();
    EXPECT_TRUE(ReachesTheGame());
}

// The Owl case shows that a speaker who is neither Princess nor Witch still takes an input. With
// NoLine the loop doesn't run at all, and the single closing input is enough.
INSTANTIATE_TEST_SUITE_P(
    Packs, IntroInputs,
    ::testing::Values(InputsCase{"OneLine", {"Princess"}, false},
                      InputsCase{"Alternating", {"Princess", "Witch", "Princess", "Witch"}, false},
                      InputsCase{"TwoPrincessLines", {"Princess", "Princess", "Witch"}, true},
                      InputsCase{"AnUnknownSpeaker", {"Princess", "Owl", "Princess"}, false},
                      InputsCase{"NoLine", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IntroTest, AFirstAppearanceSwitchesThePortraitOnAndASecondLineOnlyChangesTheText) {
    OpenMenuOnFirstStart();
    intro()->dialogPack = Pack({"Princess", "Princess", "Witch"});
    EXPECT_FALSE(princess().object().activeSelf());
    EXPECT_FALSE(witch().object().activeSelf());
    TapButton(*widgets().MainMenu->FindChild("Story"));
    // Half a second, just short of the 0.6 s delay; the ten frames after it go past it.
    Frames(30);
    EXPECT_FALSE(princess().object().activeSelf()) << "0.6 s before the first line";
    Frames(10);
    ASSERT_TRUE(princess().object().activeSelf());
    EXPECT_TRUE(princess().GetBool("active")) << "untouched: the starting value";
    EXPECT_EQ(princess().currentStateName(), "enter");
    EXPECT_EQ(Entry(intro()->princessText), "line_0");
    EXPECT_FALSE(witch().object().activeSelf());

    Frames(40);
    TapScreen();
    EXPECT_EQ(Entry(intro()->princessText), "line_1") << "at once, with no swap";
    EXPECT_TRUE(princess().GetBool("active"));
    Frames(20);
    EXPECT_EQ(princess().currentStateName(), "front");

    // The Witch's first line switches her portrait on and sets her text within the tap's two
    // frames. The Princess loses her active flag at the same moment, but her animator needs the
    // frames below to reach the back state.
    TapScreen();
    EXPECT_TRUE(witch().object().activeSelf());
    EXPECT_EQ(Entry(intro()->witchText), "line_2");
    EXPECT_FALSE(princess().GetBool("active"));
    Frames(30);
    EXPECT_EQ(princess().currentStateName(), "back");
}

TEST_F(IntroTest, OneTapAdvancesOneLineHoweverLongItIsHeldOrWhateverComesWithIt) {
    OpenMenuOnFirstStart();
    // One speaker for all four lines, so princessText alone shows the progress and an input
    // counted twice would skip a number.
    intro()->dialogPack = Pack({"Princess", "Princess", "Princess", "Princess"});
    TellFromStoryButton();
    ASSERT_EQ(Entry(intro()->princessText), "line_0");
    // A press held for a second.
    e().input().PointerDown({300.f, 300.f});
    Frames(60);
    e().input().PointerUp({300.f, 300.f});
    // Waiting after the release as well shows that letting go doesn't advance the story a second
    // time.
    Frames(30);
    EXPECT_EQ(Entry(intro()->princessText), "line_1");
    // A tap and W in the same frame.
    e().input().PointerDown({300.f, 300.f});
    e().input().KeyPressed(engine::Key::W);
    Frames(1);
    e().input().PointerUp({300.f, 300.f});
    e().input().KeyReleased(engine::Key::W);
    Frames(30);
    EXPECT_EQ(Entry(intro()->princessText), "line_2");
    // Two fingers coming down together.
    e().input().TouchEvent(1, engine::TouchPhase::Began, {200.f, 200.f});
    e().input().TouchEvent(2, engine::TouchPhase::Began, {800.f, 800.f});
    Frames(1);
    e().input().TouchEvent(1, engine::TouchPhase::Ended, {200.f, 200.f});
    e().input().TouchEvent(2, engine::TouchPhase::Ended, {800.f, 800.f});
    Frames(30);
    EXPECT_EQ(Entry(intro()->princessText), "line_3");
}

TEST_F(IntroTest, TheEndOfTheStoryFoldsThePrincessAwayZoomsAndOpensTheGame) {
    OpenMenuOnFirstStart();
    intro()->dialogPack = Pack({"Witch", "Princess"});
    TellFromStoryButton();
    Frames(40);
    TapScreen();
    EXPECT_TRUE(witch().GetBool("close")) << "after her line";
    Frames(40);
    EXPECT_EQ(witch().currentStateName(), "away") << "sent back once she has closed";
    // The second input, after the Princess's line. She stays active, because a pack of two lines
    // needs a third input before she leaves.
    TapScreen();
    Frames(40);
    EXPECT_TRUE(princess().GetBool("active"));
    TapScreen();
    EXPECT_FALSE(princess().GetBool("active"));
    EXPECT_TRUE(princess().GetBool("close"));
    anim::Animator& forest = *intro()->backgroundAnimator.Get();
    // With the two frames inside TapScreen this makes 72, or 1.2 s. The zoom must still be off at
    // that point and on four frames later, while the menu is still the current scene.
    Frames(70);  // 1.2 s
    EXPECT_FALSE(forest.GetBool("zoom"));
    Frames(4);
    EXPECT_TRUE(forest.GetBool("zoom"));
    EXPECT_EQ(scene(), "MainMenu");
    ASSERT_TRUE(RunUntilScene("Game", 120));
}

TEST_F(IntroTest, TheStoryButtonTellsItOnceHoweverOftenItIsPressed) {
    OpenMenuOnFirstStart();
    intro()->dialogPack = Pack({"Princess"});
    ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeSelf(); }, 120));
    ui::PlayButton& play = *e().Find<ui::PlayButton>();
    TellFromStoryButton();
    // Both calls arrive while the story is already being told and must not start a second one.
    play.StartIntro();
    intro()->StartIntroFlow();
    Frames(40);
    TapScreen();
    Frames(40);
    TapScreen();
    ASSERT_TRUE(ReachesTheGame());
    // Kept to compare by address: another load of Game would build a new manager. The 120 frames
    // that follow give a late second load time to show up.
    const run::GameFlowManager* run = e().Find<run::GameFlowManager>();
    Frames(120);
    EXPECT_EQ(e().Find<run::GameFlowManager>(), run) << "one story, one load of the game";
}

}  // namespace
