#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "core/Events.h"
#include "host/anim/Animator.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "run/LevelManager.h"
#include "tests/scenes/SceneFixture.h"

namespace {

// The scenes' starts and changes, on the real scenes of a device that has been set up once. The
// ones that are only inputs and checks are in tests/journeys/level-start.txt.
class LevelStart : public scenetest::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        Start();
        ASSERT_TRUE(RunUntilScene("Game"));
    }
    anim::Animator& Leaves() {
        return *e().FindObject("LeavesCanvas")->FindChild("Leaves")->GetComponent<anim::Animator>();
    }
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

// Listens to the bus from outside any scene, as a stale subscriber would.
struct Stray {
    int heard = 0;
    void On(core::NewPhaseEvent&) { ++heard; }
};

TEST_F(LevelStart, RestartClearsTheBusAndReloadsTheRun) {
    ASSERT_TRUE(RunUntil([&] { return e().Find<player::Player>()->CanHandleInput(); }, 400));
    PlayTheTutorial();  // a new run's tutorial takes its leave at once
    // Counted before the stray joins. The new run subscribes as often as the old one, so an equal
    // count after the reload means the stray is gone.
    const std::size_t fresh = core::EventManager::ListenerCount<core::NewPhaseEvent>();
    Stray stray;
    core::EventManager::AddListener(&stray, &Stray::On);
    engine::Handle<run::GameFlowManager> old = e().Find<run::GameFlowManager>();
    old->RestartLevel();
    // The scene is called Game before and after, so the end of the old manager, not the name,
    // tells that the reload has happened.
    ASSERT_TRUE(RunUntil([&] { return !old.alive(); }, 120));
    EXPECT_EQ(scene(), "Game");
    EXPECT_EQ(core::EventManager::ListenerCount<core::NewPhaseEvent>(), fresh)
        << "the new run's own subscriptions, and nothing left over";
    core::EventManager::Broadcast(core::Events::NewPhaseEvent);
    EXPECT_EQ(stray.heard, 0);
}

}  // namespace
