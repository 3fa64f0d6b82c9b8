#include <gtest/gtest.h>

#include "core/Directions.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using core::Directions;

// A new player's first run through the real scenes and the real input path: fingers into the
// engine's input, read by the swipe detector, the character and the tutorial. The journeys that
// are only inputs and checks are in tests/journeys/tutorial.txt.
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
    bool InputOpen() { return e().Find<player::Player>() && hero().CanHandleInput(); }
    bool Paused() { return e().time().scale() == 0.f; }
    void WaitForLesson(const char* name) {
        ASSERT_TRUE(RunUntil([&] { return Lesson() != nullptr; }, 400)) << name;
        EXPECT_EQ(Lesson()->name, name);
        EXPECT_TRUE(Paused());
    }
};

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

}  // namespace
