/*
 * Runs the camera components inside a small real engine and compares what they leave behind, such
 * as view sizes, anchor points, positions and scales, with hand-worked numbers. Each test builds
 * its own engine and objects, then either activates the camera or steps frames so that the
 * components act. The viewport handler is tested alone first, then as the thing the zoom drives
 * through UnitsSize. The menu camera is driven through the global event manager instead, state
 * that outlives a single test and so has to be cleared.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/render/SpriteView.h"
#include "player/CameraViewportHandler.h"
#include "player/CameraZoom.h"
#include "player/FollowingCamera.h"
#include "player/MainMenuCamera.h"
#include "player/ScaleToFitScreen.h"
#include "progress/MainManager.h"
#include "tests/support/LogLines.h"

namespace {

using player::CameraViewportHandler;
// Frame counts below turn into seconds through this step: 60 frames are one second.
constexpr double kFrame = 1.0 / 60.0;

struct FitCase {
    const char* label;
    int width, height;
    CameraViewportHandler::Constraint constraint;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.label;
}

class CameraFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(CameraFitTest, ShowsExactlyTheUnitsAcrossTheConstrainedSide) {
    const FitCase& c = GetParam();
    engine::Engine e;
    e.SetScreenSize(c.width, c.height);
    engine::SceneObject& cam = e.CreateObject("Camera");
    // The object stays inactive while its fields are filled in. Switching it on is what makes the
    // handler compute the view, since no frame and no ComputeResolution call follows; activated
    // earlier, it would not have seen this size and constraint.
    cam.SetActive(false);
    cam.localPosition = {2.f, -3.f, -10.f};
    auto& camera = cam.AddComponent<engine::Camera>();
    auto& handler = cam.AddComponent<CameraViewportHandler>();
    handler.UnitsSize = 13.f;
    handler.constraint = c.constraint;
    cam.SetActive(true);

    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    // Portrait fixes the height and Landscape the width; the other side follows from the aspect.
    // At 1080 x 1920 the aspect is 0.5625, so 13 units give a view 7.3125 wide in Portrait and
    // about 23.11 high in Landscape.
    if (c.constraint == CameraViewportHandler::Constraint::Portrait) {
        EXPECT_FLOAT_EQ(handler.Height(), 13.f);
        EXPECT_FLOAT_EQ(handler.Width(), 13.f * aspect);
    } else {
        // The height comes from a division by the aspect, so this branch allows for float
        // rounding.
        EXPECT_NEAR(handler.Width(), 13.f, 1e-4f);
        EXPECT_NEAR(handler.Height(), 13.f / aspect, 1e-4f);
    }
    EXPECT_FLOAT_EQ(camera.size * 2.f, handler.Height());
    // Every case has a new engine, so Instance must point at the handler just built and not at one
    // from an earlier case.
    EXPECT_EQ(CameraViewportHandler::Instance.Get(), &handler);

    const float w = handler.Width(), h = handler.Height();
    // Anchors lie around the camera's x and y but on the plane z = 0, although the camera stands
    // at z = -10. For PortraitPhone the bottom left is (2 - 3.65625, -3 - 6.5) = (-1.65625, -9.5).
    EXPECT_TRUE(handler.BottomLeft().Exactly({2.f - w / 2, -3.f - h / 2, 0.f}));
    EXPECT_TRUE(handler.TopRight().Exactly({2.f + w / 2, -3.f + h / 2, 0.f}));
    EXPECT_TRUE(handler.MiddleCenter().Exactly({2.f, -3.f, 0.f}));
    EXPECT_TRUE(handler.TopCenter().Exactly({2.f, -3.f + h / 2, 0.f}));
    EXPECT_TRUE(handler.MiddleLeft().Exactly({2.f - w / 2, -3.f, 0.f}));
    EXPECT_TRUE(handler.BottomRight().Exactly({2.f + w / 2, -3.f - h / 2, 0.f}));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CameraFitTest,
    ::testing::Values(
        FitCase{"PortraitPhone", 1080, 1920, CameraViewportHandler::Constraint::Portrait},
        FitCase{"PortraitTall", 1080, 2400, CameraViewportHandler::Constraint::Portrait},
        FitCase{"PortraitOnWideScreen", 1920, 1080, CameraViewportHandler::Constraint::Portrait},
        FitCase{"LandscapePhone", 1080, 1920, CameraViewportHandler::Constraint::Landscape},
        FitCase{"LandscapeTablet", 1536, 2048, CameraViewportHandler::Constraint::Landscape},
        FitCase{"LandscapeOnWideScreen", 1920, 1080, CameraViewportHandler::Constraint::Landscape}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CameraViewportHandlerTest, AnchorsStayWhereTheCameraWasWhenComputed) {
    engine::Engine e;
    engine::SceneObject& cam = e.CreateObject("Camera");
    cam.AddComponent<engine::Camera>();
    auto& handler = cam.AddComponent<CameraViewportHandler>();
    handler.UnitsSize = 10.f;
    // The camera was active when UnitsSize changed, so the view has to be computed by hand here.
    // Anchors are results kept from the last computation: moving the camera leaves them behind
    // until the next call.
    handler.ComputeResolution();
    const engine::Vec3 before = handler.TopLeft();
    cam.localPosition = {5.f, 5.f, 0.f};
    EXPECT_TRUE(handler.TopLeft().Exactly(before));
    handler.ComputeResolution();
    EXPECT_FLOAT_EQ(handler.TopLeft().x, before.x + 5.f);
    EXPECT_FLOAT_EQ(handler.TopLeft().y, before.y + 5.f);
}

// The game scene's camera: a viewport handler and the zoom, with the game state beside.
class CameraZoomTest : public ::testing::Test {
  protected:
    // Call this once, before stepping frames. The game state exists and carries isFirstRun before
    // the camera wakes, and the camera is activated last, when the zoom already has its handler.
    void Build(bool firstRun) {
        state = &e.CreateObject("MainManager").AddComponent<progress::MainManager>();
        state->isFirstRun = firstRun;
        engine::SceneObject& cam = e.CreateObject("Camera");
        cam.SetActive(false);
        cam.AddComponent<engine::Camera>();
        handler = &cam.AddComponent<CameraViewportHandler>();
        handler->UnitsSize = 13.f;
        handler->constraint = CameraViewportHandler::Constraint::Landscape;
        zoom = &cam.AddComponent<player::CameraZoom>();
        zoom->cameraHandler = handler;
        cam.SetActive(true);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }

    engine::Engine e;
    progress::MainManager* state = nullptr;
    CameraViewportHandler* handler = nullptr;
    player::CameraZoom* zoom = nullptr;
};

TEST_F(CameraZoomTest, FirstRunOpensCloseAndWidensToExactlyThirteenAfterThePause) {
    Build(true);
    // Capturing can start after Build because the zoom writes its line during the first frame.
    engine::LogCapture log;
    Frames(1);
    EXPECT_EQ(testsupport::LinesWith(log, "ISFIRSTRUNZOOMMING"), 1);
    EXPECT_FLOAT_EQ(handler->UnitsSize, 9.f);
    EXPECT_NEAR(handler->Width(), 9.f, 1e-4f) << "the view is recomputed at once";

    Frames(80);  // 1.35 s: still in the pause
    EXPECT_FLOAT_EQ(handler->UnitsSize, 9.f);
    EXPECT_FALSE(zoom->isZooming);

    // Frame 86, about 1.43 s: the pause has ended and the view is partway between 9 and 13.
    Frames(5);
    EXPECT_TRUE(zoom->isZooming);
    EXPECT_GT(handler->UnitsSize, 9.f);
    EXPECT_LT(handler->UnitsSize, 13.f);

    Frames(20);  // 4 units at 20 a second take 0.2 s
    EXPECT_FALSE(zoom->isZooming);
    EXPECT_FLOAT_EQ(handler->UnitsSize, 13.f);
    EXPECT_NEAR(handler->Width(), 13.f, 1e-4f);
}

TEST_F(CameraZoomTest, TheZoomWaitsWhileTheGameIsPaused) {
    Build(true);
    Frames(1);
    // A time scale of 0 must also hold back the opening pause: 200 frames would be over 3 s, far
    // more than the pause and zoom need. After the scale returns, 120 frames (2 s) are enough for
    // both.
    e.time().SetScale(0.f);
    Frames(200);
    EXPECT_FALSE(zoom->isZooming);
    EXPECT_FLOAT_EQ(handler->UnitsSize, 9.f);
    e.time().SetScale(1.f);
    Frames(120);
    EXPECT_FLOAT_EQ(handler->UnitsSize, 13.f);
}

TEST_F(CameraZoomTest, ALaterRunDoesNotZoom) {
    Build(false);
    engine::LogCapture log;
    Frames(200);
    EXPECT_EQ(testsupport::LinesWith(log, "ISFIRSTRUNZOOMMING"), 0);
    // The size stays at the value Build gave it, so the zoom must not touch it even once.
    EXPECT_FLOAT_EQ(handler->UnitsSize, 13.f);
    EXPECT_FALSE(zoom->isZooming);
}

struct FollowCase {
    const char* label;
    float speed;
    float expectedX;  // after one physics step towards x = 10
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.label;
}

class FollowingCameraTest : public ::testing::TestWithParam<FollowCase> {};

// The step covers the fraction `speed` of the way from the origin, limited to 0..1. The goal is
// the hero's x and y with z = -10, so a speed of 0.25 leads to (2.5, 1, -2.5). No target is
// assigned: the component has to find the hero itself.
TEST_P(FollowingCameraTest, ClosesAFractionOfTheDistanceEachStep) {
    const FollowCase& c = GetParam();
    engine::Engine e;
    engine::SceneObject& hero = e.CreateObject("Player");
    hero.localPosition = {10.f, 4.f, 0.f};
    engine::SceneObject& cam = e.CreateObject("Camera");
    cam.AddComponent<engine::Camera>();
    auto& follow = cam.AddComponent<player::FollowingCamera>();
    follow.speed = c.speed;
    e.Frame(0.02);  // one physics step
    EXPECT_FLOAT_EQ(cam.position().x, c.expectedX);
    EXPECT_FLOAT_EQ(cam.position().y, 4.f * c.expectedX / 10.f);
    EXPECT_FLOAT_EQ(cam.position().z, -10.f * c.expectedX / 10.f);
}

// The outer cases pin the limits: a negative speed must not move the camera away, and 3 must land
// on the hero and not beyond.
INSTANTIATE_TEST_SUITE_P(Speeds, FollowingCameraTest,
                         ::testing::Values(FollowCase{"Negative", -0.5f, 0.f},
                                           FollowCase{"Zero", 0.f, 0.f},
                                           FollowCase{"Quarter", 0.25f, 2.5f},
                                           FollowCase{"One", 1.f, 10.f},
                                           FollowCase{"AboveOne", 3.f, 10.f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ScaleToFitScreenTest, TheSpriteFillsTheView) {
    engine::Engine e;
    e.SetScreenSize(1080, 1920);
    e.CreateObject("Camera").AddComponent<engine::Camera>().size = 5.f;
    engine::SceneObject& bg = e.CreateObject("Background");
    bg.AddComponent<render::SpriteView>().SetSize({2.f, 4.f});
    bg.AddComponent<player::ScaleToFitScreen>();
    e.Frame(kFrame);
    // A camera size of 5 shows 10 units in height and 10 * 1080 / 1920 = 5.625 in width. The 2 x 4
    // sprite therefore needs scales of 2.8125 and 2.5; each axis is stretched on its own, and z
    // stays 1.
    EXPECT_FLOAT_EQ(bg.localScale.x, 10.f * 1080.f / 1920.f / 2.f);
    EXPECT_FLOAT_EQ(bg.localScale.y, 10.f / 4.f);
    EXPECT_FLOAT_EQ(bg.localScale.z, 1.f);
}

// The main menu's camera over a menu of a given height (content from y = -top to y = top).
class MainMenuCameraTest : public ::testing::Test {
  protected:
    // Listeners are kept globally, so any left over would still hear the swipes of later tests.
    // This runs before the fixture's engine is destroyed.
    void TearDown() override { core::EventManager::RemoveAllListeners(); }
    void Build(float contentHalfHeight) {
        e.SetScreenSize(1000, 2000);  // 200 pixels per unit with a view 10 high
        engine::SceneObject& o = e.CreateObject("Camera");
        o.SetActive(false);
        o.AddComponent<engine::Camera>().size = 5.f;
        cam = &o.AddComponent<player::MainMenuCamera>();
        cam->contentTop = contentHalfHeight;
        cam->contentBottom = -contentHalfHeight;
        o.SetActive(true);
        e.Frame(kFrame);
    }
    // The event object is shared, so both fields are set before each broadcast; otherwise values
    // from the previous swipe would go out again.
    void Swipe(engine::Vec2 direction, float pixels) {
        core::Events::SwipeEvent.direction = direction;
        core::Events::SwipeEvent.distance = pixels;
        core::EventManager::Broadcast(core::Events::SwipeEvent);
    }
    // Four seconds of frames let the easing die out before the height is read.
    float Settle() {
        for (int i = 0; i < 240; ++i) e.Frame(kFrame);
        return cam->object().position().y;
    }

    engine::Engine e;
    player::MainMenuCamera* cam = nullptr;
};

TEST_F(MainMenuCameraTest, AMenuThatFitsTheViewStays) {
    Build(5.f);
    // 600 pixels would be 3 units, but content from -5 to 5 exactly fills the view and leaves no
    // room to scroll.
    Swipe({0.f, 1.f}, 600.f);
    EXPECT_FLOAT_EQ(Settle(), 0.f);
}

TEST_F(MainMenuCameraTest, VerticalSwipesScrollEasedWithinTheContent) {
    // The limit is the content's edge less half the view: 12 - 5 = 7.
    Build(12.f);               // the camera may go from y = -7 to y = 7
    Swipe({0.f, 1.f}, 400.f);  // two units
    EXPECT_FLOAT_EQ(cam->desiredPosition.y, 2.f);
    e.Frame(kFrame);
    const float first = cam->object().position().y;
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 1.f) << "eased, not a jump";
    EXPECT_NEAR(Settle(), 2.f, 1e-3f);

    Swipe({1.f, 0.f}, 400.f);  // sideways: ignored
    EXPECT_NEAR(Settle(), 2.f, 1e-3f);

    // 4000 pixels are 20 units, from 2 to 22, cut to 7. The next swipe of 50 units down is cut to
    // -7 in the same way.
    Swipe({0.f, 1.f}, 4000.f);
    EXPECT_NEAR(Settle(), 7.f, 1e-3f) << "stops at the top of the content";
    Swipe({0.f, -1.f}, 10000.f);
    EXPECT_NEAR(Settle(), -7.f, 1e-3f) << "and at its bottom";
}

TEST_F(MainMenuCameraTest, ADestroyedCameraNoLongerListens) {
    Build(12.f);
    // Compared with the count before, so the test does not depend on how many other listeners
    // there are. `cam` dangles after DestroyNow and must not be used again.
    const std::size_t before = core::EventManager::ListenerCount<core::SwipeEvent>();
    e.DestroyNow(cam->object());
    EXPECT_EQ(core::EventManager::ListenerCount<core::SwipeEvent>(), before - 1);
}

}  // namespace
