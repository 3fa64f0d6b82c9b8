/*
 * Tests a pick-up that, once touched, flies to the star counter anchor under the camera and then
 * returns to its pool. The fixture builds the camera, the anchor and a pick-up template with a
 * shape, a mover and the flight component; the tests spawn copies, bring a character into contact
 * and step the bench.
 */
#include <gtest/gtest.h>

#include "host/engine/Log.h"
#include "pickups/MoveToPoint.h"
#include "player/BaseMovement.h"
#include "tests/support/HazardBench.h"

using engine::SceneObject;
using engine::Vec2;
using hazardtest::HazardBench;

namespace {

// A camera carrying the star counter anchor, and a pick-up that flies to it.
struct Flight : ::testing::Test {
    // Declaration order matters: the references below are initialised from this bench, and the
    // anchor also needs the camera object to be its parent.
    HazardBench b;
    SceneObject& cameraObject = b.e.CreateObject("Camera");
    SceneObject& anchor = b.e.CreateObject("CoinPoint", &cameraObject);
    SceneObject& t = b.Template("Magnet", 2);

    void SetUp() override {
        cameraObject.AddComponent<engine::Camera>();
        anchor.localPosition = {3.f, 10.f, 0.f};
        t.AddComponent<engine::CircleShape>(0.4f);
        auto& mover = t.AddComponent<player::BaseMovement>();
        mover.initialSpeed = mover.speed = 30.f;
        t.AddComponent<pickups::MoveToPoint>().baseMovement = &mover;
    }
};

}  // namespace

TEST_F(Flight, FliesToWhereTheCounterWasAtTheTouchAndGoesBackToThePoolThere) {
    SceneObject& o = b.Spawn(t, {0.f, 1.5f});
    auto* flight = o.GetComponent<pickups::MoveToPoint>();
    b.Steps(3);
    EXPECT_FALSE(flight->isCollected);
    EXPECT_EQ(o.position().xy(), Vec2(0.f, 1.5f)) << "waits on its point";
    SceneObject& hero = b.Character({0.f, 1.2f});
    b.Steps(1);
    EXPECT_TRUE(flight->isCollected);
    EXPECT_EQ(flight->desiredPosition, Vec2(3.f, 10.f));
    // The camera moves on; the flight keeps the point recorded at the touch.
    cameraObject.SetPosition({0.f, 4.f, 0.f});
    // With the character gone, no further touch can take part in the flight. The way from (0, 1.5)
    // to (3, 10) is about 9 units, roughly 0.3 seconds at speed 30.
    hero.SetPosition({0.f, -5.f, 0.f});
    for (int i = 0; i < 40 && o.activeSelf(); ++i) b.Steps(1);
    EXPECT_FALSE(o.activeSelf()) << "given back on arrival";
    // The camera's move took the anchor to (3, 14), so ending at (3, 10) shows that the target was
    // not read again.
    EXPECT_EQ(o.position().xy(), Vec2(3.f, 10.f));
    EXPECT_FALSE(flight->isCollected);
}

TEST_F(Flight, HandedOutAgainItWaitsWhereItIsPutInsteadOfFlyingOff) {
    SceneObject& o = b.Spawn(t, {0.f, 1.5f});
    SceneObject& hero = b.Character({0.f, 1.2f});
    b.Steps(40);
    ASSERT_FALSE(o.activeSelf());
    hero.SetPosition({0.f, -9.f, 0.f});
    // The template was set up with 2, and the copies are handed out in turn: this spawn takes the
    // other copy, so the next one gets the first object back. A collected flag left over from its
    // first flight would send it off again.
    b.Spawn(t, {1.5f, 0.f});
    SceneObject& again = b.Spawn(t, {-1.5f, 0.f});  // the first one's turn again
    ASSERT_EQ(&again, &o);
    b.Steps(10);
    EXPECT_EQ(again.position().xy(), Vec2(-1.5f, 0.f));
    EXPECT_FALSE(again.GetComponent<pickups::MoveToPoint>()->isCollected);
}

TEST_F(Flight, WithoutACounterToFlyToItSaysSoAndStays) {
    // The anchor still exists but no longer hangs under the camera, so the pick-up cannot find it
    // at the touch.
    anchor.SetParent(nullptr);
    SceneObject& o = b.Spawn(t, {0.f, 1.5f});
    engine::LogCapture log;
    b.Character({0.f, 1.2f});
    b.Steps(5);
    EXPECT_TRUE(log.Contains("finds no star counter")) << log.text();
    EXPECT_TRUE(o.activeSelf());
    EXPECT_EQ(o.position().xy(), Vec2(0.f, 1.5f));
}
