#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/Events.h"
#include "host/anim/Animator.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "run/LevelManager.h"
#include "tests/scenes/SceneFixture.h"
#include "tests/support/LogLines.h"
#include "ui/WidgetManager.h"

namespace {

// The scenes' starts and changes, on the real scenes of a device that has been set up once.
class LevelStart : public scenetest::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Start();
        ASSERT_TRUE(RunUntilScene("Game"));
    }
    ui::WidgetManager& widgets() { return *e().Find<ui::WidgetManager>(); }
    anim::Animator& Leaves() {
        return *e().FindObject("LeavesCanvas")->FindChild("Leaves")->GetComponent<anim::Animator>();
    }
    // Opens a scene now, as a test may between frames.
    void Open(const char* name) { ASSERT_TRUE(e().scenes().LoadNow(name)); }
    double Seconds() const { return engine_->time().scaledTime(); }
};

TEST_F(LevelStart, TheLoaderCoversFirstAndLoadsAfterTheLeavesHaveClosed) {
    Frames(5);
    EXPECT_FALSE(Leaves().GetBool("Appearing")) << "the run's start uncovered it";
    e().Find<run::LevelManager>()->LoadLevelByName("MainMenu");
    EXPECT_TRUE(Leaves().GetBool("Appearing"));
    Frames(47);  // 0.78 s
    EXPECT_EQ(scene(), "Game");
    EXPECT_EQ(Leaves().currentStateName(), "covered") << "shut before the load";
    // The cover takes real time: a pause taken under it neither stops the load nor comes
    // along into the next scene.
    e().time().Hold("pause menu");
    ASSERT_TRUE(RunUntilScene("MainMenu", 5));
    EXPECT_EQ(e().time().scale(), 1.f);
    // The new scene opens covered and its start uncovers it.
    EXPECT_TRUE(Leaves().IsInState("covered") || Leaves().IsInState("uncovering"));
    Frames(60);
    EXPECT_EQ(Leaves().currentStateName(), "uncovered");
}

TEST_F(LevelStart, ARunWithNoBestScoreNeverShowsTheGoalBar) {
    state()->bestScore = 0;
    Open("Game");
    Frames(180);
    EXPECT_FALSE(widgets().GoalBar->activeSelf());
}

TEST_F(LevelStart, ARunWithABestScoreSlidesTheGoalBarInAfterHalfASecond) {
    state()->bestScore = 4;
    Open("Game");
    Frames(29);
    EXPECT_FALSE(widgets().GoalBar->activeSelf());
    Frames(3);
    ASSERT_TRUE(widgets().GoalBar->activeSelf());
    EXPECT_TRUE(widgets().GoalBar->GetComponent<anim::Animator>()->GetBool("appear"));
}

TEST_F(LevelStart, TheMenusPlayButtonWaitsHalfASecondOnceTheTutorialIsDone) {
    state()->tutorialCompleted = false;
    Open("MainMenu");
    Frames(1);
    EXPECT_TRUE(widgets().PlayButton->activeSelf()) << "at once for a new player";

    state()->tutorialCompleted = true;
    Open("MainMenu");
    Frames(28);
    EXPECT_FALSE(widgets().PlayButton->activeSelf());
    Frames(4);
    EXPECT_TRUE(widgets().PlayButton->activeSelf());
}

TEST_F(LevelStart, ARequestWhileALoadIsUnderWayIsIgnoredWithOneLogLine) {
    Frames(5);
    auto& loader = *e().Find<run::LevelManager>();
    loader.LoadLevelByName("MainMenu");
    Frames(20);
    loader.LoadLevelByName("Game");
    loader.LoadLevelByName("Game");
    EXPECT_EQ(testsupport::LinesWith(log_, "already under way"), 2);
    EXPECT_EQ(loader.levelName, "MainMenu");
    ASSERT_TRUE(RunUntilScene("MainMenu", 60));
    Frames(120);
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(LevelStart, AnUnknownSceneDoesNotBlockTheNextRequest) {
    Frames(5);
    auto& loader = *e().Find<run::LevelManager>();
    loader.LoadLevelByName("Nowhere");
    Frames(60);
    EXPECT_EQ(scene(), "Game");
    loader.LoadLevelByName("MainMenu");
    ASSERT_TRUE(RunUntilScene("MainMenu", 60));
}

// Listens to the bus from outside any scene, as a stale subscriber would.
struct Stray {
    int heard = 0;
    void On(core::NewPhaseEvent&) { ++heard; }
};

TEST_F(LevelStart, RestartClearsTheBusAndReloadsTheRun) {
    ASSERT_TRUE(RunUntil([&] { return e().Find<player::Player>()->CanHandleInput(); }, 400));
    PlayTheTutorial();  // a new run's tutorial takes its leave at once
    const std::size_t fresh = core::EventManager::ListenerCount<core::NewPhaseEvent>();
    Stray stray;
    core::EventManager::AddListener(&stray, &Stray::On);
    engine::Handle<run::GameFlowManager> old = e().Find<run::GameFlowManager>();
    old->RestartLevel();
    ASSERT_TRUE(RunUntil([&] { return !old.alive(); }, 120));
    EXPECT_EQ(scene(), "Game");
    EXPECT_EQ(core::EventManager::ListenerCount<core::NewPhaseEvent>(), fresh)
        << "the new run's own subscriptions, and nothing left over";
    core::EventManager::Broadcast(core::Events::NewPhaseEvent);
    EXPECT_EQ(stray.heard, 0);
}

}  // namespace
