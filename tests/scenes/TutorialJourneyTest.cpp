#include <gtest/gtest.h>

#include "core/Directions.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "run/LevelManager.h"
#include "spawn/SpawnManager.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/PauseMenu.h"
#include "ui/TutorialManager.h"
#include "ui/WidgetManager.h"

namespace {

using core::Directions;

// A new player's first run through the real scenes and the real input path: fingers and keys
// into the engine's input, read by the swipe detector, the character and the tutorial.
class TutorialJourney : public scenetest::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Start();
        ASSERT_TRUE(RunUntilScene("Game"));
        // The run's draws from here on, whatever set-up drew before (the day's quests).
        e().random().Seed(3);
    }
    run::GameFlowManager& flow() { return *e().Find<run::GameFlowManager>(); }
    player::Player& hero() { return *e().Find<player::Player>(); }
    engine::Vec2 at() { return hero().object().position().xy(); }
    int step() { return flow().tutorialStep; }
    bool InputOpen() { return e().Find<player::Player>() && hero().CanHandleInput(); }
    bool Paused() { return e().time().scale() == 0.f; }
    void WaitForLesson(const char* name) {
        ASSERT_TRUE(RunUntil([&] { return Lesson() != nullptr; }, 400)) << name;
        EXPECT_EQ(Lesson()->name, name);
        EXPECT_TRUE(Paused());
    }
    // The hop that follows a lesson, up to the next tile.
    void HopWith(engine::Key key) {
        const int score = flow().score;
        Press(key);
        ASSERT_TRUE(RunUntil([&] { return flow().score == score + 1 && InputOpen(); }, 240));
    }
};

TEST_F(TutorialJourney, AFreshInstallLearnsTheThreeSwipesAndTheNextStartOpensTheMenu) {
    // Up. A wrong swipe and a wrong key change nothing while the lesson waits.
    WaitForLesson("SwipeUp");
    const engine::Vec2 start = at();
    Swipe(Directions::left);
    Press(engine::Key::S);
    Frames(30);
    EXPECT_EQ(Lesson()->name, "SwipeUp");
    EXPECT_TRUE(Paused());
    EXPECT_EQ(at(), start);
    EXPECT_EQ(step(), 0);

    // The asked swipe ends the lesson and the pause, and moves nothing.
    Swipe(Directions::up);
    EXPECT_EQ(Lesson(), nullptr);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(step(), 1);
    Frames(30);
    EXPECT_EQ(at(), start);
    EXPECT_FALSE(hero().isMoving);
    // Until the next lesson only the way just taught moves the character.
    Swipe(Directions::right);
    Frames(10);
    EXPECT_EQ(at(), start);
    EXPECT_EQ(step(), 1);
    const int score = flow().score;
    Swipe(Directions::up);
    ASSERT_TRUE(RunUntil([&] { return flow().score == score + 1 && InputOpen(); }, 240));
    EXPECT_GT(at().y, start.y);

    // Left, with the keys; the lesson comes a moment after the arrival.
    EXPECT_EQ(Lesson(), nullptr);
    WaitForLesson("SwipeLeft");
    Press(engine::Key::W);
    EXPECT_TRUE(Paused()) << "up is not this lesson's";
    Press(engine::Key::A);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(step(), 2);
    HopWith(engine::Key::A);

    // Right: the last lesson saves the tutorial as done and the tutorial leaves the scene.
    WaitForLesson("SwipeRight");
    Swipe(Directions::right);
    EXPECT_EQ(step(), 3);
    EXPECT_TRUE(state()->tutorialCompleted);
    {
        auto saved = SavedRecord();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->tutorialCompleted);
    }
    EXPECT_EQ(e().Find<ui::TutorialManager>(), nullptr);

    // The run goes on with the director's own fills: any way, no more lessons.
    HopWith(engine::Key::D);
    for (int i = 0; i < 4; ++i) {
        e().Find<spawn::SpawnManager>()->DestroySpawned();
        HopWith(i % 2 ? engine::Key::S : engine::Key::W);
        EXPECT_EQ(Lesson(), nullptr);
        EXPECT_FALSE(Paused());
    }

    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
}

TEST_F(TutorialJourney, ALongDragThatEndsALessonMakesNoHopUntilTheFingerLifts) {
    // A drag goes on sending swipes; on a slow device the later ones reach a character that
    // is ready again. The one that answered the lesson spends its whole touch.
    WaitForLesson("SwipeUp");
    const engine::Vec2 start = at();
    engine::Vec2 finger{540.f, 860.f};
    e().input().PointerDown(finger);
    Frames(1);
    finger.y += 30.f;
    e().input().PointerMove(finger);
    Frames(1);
    ASSERT_EQ(Lesson(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 240));
    for (int i = 0; i < 6; ++i) {
        finger.y += 30.f;
        e().input().PointerMove(finger);
        Frames(1);
    }
    e().input().PointerUp(finger);
    Frames(30);
    EXPECT_EQ(flow().score, 0);
    EXPECT_EQ(at(), start);
    // The next touch is the game's again.
    Swipe(Directions::up);
    EXPECT_TRUE(RunUntil([&] { return flow().score == 1; }, 240));
}

TEST_F(TutorialJourney, WAndAInOneFrameEndTheFirstTwoLessonsAndMoveNothing) {
    WaitForLesson("SwipeUp");
    const engine::Vec2 start = at();
    e().input().KeyPressed(engine::Key::W);
    e().input().KeyPressed(engine::Key::A);
    Frames(1);
    e().input().KeyReleased(engine::Key::W);
    e().input().KeyReleased(engine::Key::A);
    EXPECT_EQ(step(), 2);
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Lesson(), nullptr);
    Frames(30);
    EXPECT_EQ(at(), start) << "the character read the keys while the game was still paused";
    // Only left moves the character now; the lesson after that hop is the last one.
    Press(engine::Key::W);
    Frames(10);
    EXPECT_EQ(at(), start);
    e().Find<spawn::SpawnManager>()->DestroySpawned();
    HopWith(engine::Key::A);
    EXPECT_LT(at().x, start.x);
    WaitForLesson("SwipeRight");
}

TEST_F(TutorialJourney, ASwipeTakenBeforeTheFirstLessonCountsAndTheNextLessonShows) {
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    ASSERT_EQ(Lesson(), nullptr) << "input opens before the first lesson";
    const engine::Vec2 start = at();
    Press(engine::Key::W);
    EXPECT_EQ(step(), 1);
    ASSERT_TRUE(RunUntil([&] { return at().y > start.y; }, 60)) << "and the character hops";
    WaitForLesson("SwipeLeft");
}

TEST_F(TutorialJourney, AKeyPressedUnderThePauseMenuEndsItsLessonButNotThePause) {
    WaitForLesson("SwipeUp");
    Press(engine::Key::W);
    HopWith(engine::Key::W);
    // Paused by the player between two lessons, the player presses the next lesson's key.
    e().Find<ui::PauseMenu>()->Pause();
    ASSERT_TRUE(Paused());
    Press(engine::Key::A);
    EXPECT_EQ(step(), 2);
    Frames(30);
    EXPECT_TRUE(Paused()) << "the run stays behind the pause menu";
    EXPECT_TRUE(e().Find<ui::WidgetManager>()->PauseMenu->activeSelf());
}

// The first run pauses as any other when the game goes out of sight between two lessons.
TEST_F(TutorialJourney, GoingOutOfSightBetweenLessonsPausesTheRun) {
    WaitForLesson("SwipeUp");
    Press(engine::Key::W);
    HopWith(engine::Key::W);
    ASSERT_FALSE(Paused());
    e().input().SentAway();
    Frames(2);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(e().Find<ui::WidgetManager>()->PauseMenu->activeSelf());
}

TEST_F(TutorialJourney, ACharacterThatDiesBeforeItsLessonIsNotStoppedByIt) {
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    hero().onDie();
    ASSERT_TRUE(RunUntil([&] { return flow().isEnded(); }, 400));
    EXPECT_EQ(Lesson(), nullptr);
    EXPECT_TRUE(state()->tutorialCompleted) << "a run's end completes the tutorial";
    Frames(120);
    EXPECT_EQ(Lesson(), nullptr);
    EXPECT_FALSE(Paused());
}

}  // namespace
