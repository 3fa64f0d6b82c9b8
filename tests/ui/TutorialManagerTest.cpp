/*
 * Plays the game scene without a display, frame by frame, to check when the tutorial manager
 * exists, where its highlight is drawn and what happens when a lesson has no overlay. Before each
 * test the fixture marks the tutorial as not done; a test that wants the other case sets the flag
 * back before StartRun.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/EventManager.h"
#include "host/engine/Log.h"
#include "host/uikit/RectTransform.h"
#include "host/uikit/UiInput.h"
#include "tests/support/LogLines.h"
#include "tests/support/RunFixture.h"
#include "ui/TutorialManager.h"

namespace {

// The game scene headless, on a player's first run unless a test says otherwise.
class Tutorial : public runtest::RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        main->tutorialCompleted = false;
    }
    ui::TutorialManager* tutorial() { return e.Find<ui::TutorialManager>(); }
    // Looked up afresh at each call, because the manager can leave during a run. Null when there
    // is no manager, no active overlay, or one that is switched off.
    engine::SceneObject* Shown() {
        ui::TutorialManager* t = tutorial();
        return t && t->active && t->active->activeSelf() ? t->active.Get() : nullptr;
    }
    bool WaitForLesson() {
        return RunUntil([&] { return Shown() != nullptr; }, 400);
    }
};

TEST_F(Tutorial, WithTheTutorialDoneItLeavesAtOnceAndNeverPauses) {
    main->tutorialCompleted = true;
    StartRun();
    EXPECT_EQ(tutorial(), nullptr);
    // Counted once the manager is gone, so the last check shows that neither the frames nor the
    // key press added a swipe listener.
    const size_t swipeListeners = core::EventManager::ListenerCount<core::SwipeEvent>();
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        ASSERT_EQ(e.time().scale(), 1.f);
    }
    Press(engine::Key::W);
    EXPECT_EQ(flow().tutorialStep, 0);
    EXPECT_EQ(core::EventManager::ListenerCount<core::SwipeEvent>(), swipeListeners);
}

TEST_F(Tutorial, TheOverlaysFollowTheCharacterAndTakeNoTouches) {
    StartRun();
    ASSERT_TRUE(WaitForLesson());
    Frames(30);  // faded in
    engine::SceneObject* highlight = tutorial()->hightlight.Get();
    ASSERT_NE(highlight, nullptr);
    const uikit::Rect box = highlight->GetComponent<uikit::RectTransform>()->screenRect();
    const engine::Camera& camera = *e.mainCamera();
    const engine::Vec3 hero = player().object().position();
    const engine::Vec2 onScreen = camera.WorldToScreen(hero);
    EXPECT_NEAR(box.centre().x, onScreen.x, 1.f);
    EXPECT_NEAR(box.centre().y, onScreen.y, 1.f);
    // Two points at the same height, five world units apart, give the expected highlight width in
    // pixels.
    const float fiveUnits = camera.WorldToScreen({hero.x + 5.f, hero.y, 0.f}).x - onScreen.x;
    EXPECT_NEAR(box.size.x, fiveUnits, 1.f);

    // Nothing of the tutorial's panel is hit anywhere on the screen: a swipe over it is the
    // game's.
    engine::SceneObject* panel = widgets().Tutorial.Get();
    for (int y = 0; y < e.screenHeight(); y += 40)
        for (int x = 0; x < e.screenWidth(); x += 40) {
            // A hit may be a descendant of the panel, so its whole parent chain is walked; no hit
            // skips the loop.
            engine::SceneObject* hit =
                uikit::UiInput::HitTest(e, {static_cast<float>(x), static_cast<float>(y)});
            for (engine::SceneObject* o = hit; o; o = o->parent())
                ASSERT_NE(o, panel) << hit->name << " takes the touch at " << x << ", " << y;
        }
}

TEST_F(Tutorial, AStepWithNoOverlayIsLoggedAndDoesNotPause) {
    StartRun();
    tutorial()->tutorials.resize(1);  // the content lost the later lessons
    ASSERT_TRUE(WaitForLesson());
    Press(engine::Key::W);
    Frames(1);
    engine::LogCapture log;
    Press(engine::Key::W);
    ASSERT_TRUE(RunUntil([&] { return flow().score == 1; }, 120));
    // Leaves time for a repeat: a message logged each frame would break the count of exactly one.
    Frames(40);
    EXPECT_EQ(testsupport::LinesWith(log, "tutorial: no overlay for step 1"), 1);
    EXPECT_EQ(e.time().scale(), 1.f);
}

}  // namespace
