/*
 * Checks what small spawn components do to an object when it is placed, and in the frames after.
 * Each test builds its own HazardBench, makes a template, sets up the component on it and only
 * then spawns, because the assertions read the spawned object and not the template. Positions are
 * world positions: the current tile is centred on the origin and the tile being moved to on (0,
 * 4). Components that act at placement are checked straight after Spawn, while moving or turning
 * ones need Steps or Frame to be run first.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "host/engine/Log.h"
#include "host/render/SpriteView.h"
#include "spawn/Appearing.h"
#include "spawn/PositionAligner.h"
#include "spawn/RotateToCenter.h"
#include "spawn/Rotating.h"
#include "spawn/SetRandomSprite.h"
#include "spawn/SideDetection.h"
#include "spawn/SpriteChanger.h"
#include "spawn/Worm.h"
#include "tests/support/HazardBench.h"

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using hazardtest::HazardBench;
using Flags = spawn::SideDetection::DirectionsToSwap;

namespace {

struct SideCase {
    const char* name;
    Vec2 at;  // from the current tile's centre
    Flags flags;
    Vec3 scale;
};

// Turns on one flag through a member pointer, so a table row can name the flag it needs. The rows
// rely on a default-made Flags having the others off.
Flags Only(bool Flags::*flag) {
    Flags f;
    f.*flag = true;
    return f;
}
Flags Both(bool Flags::*x, bool Flags::*y) {
    Flags f;
    f.*x = f.*y = true;
    return f;
}
constexpr Vec3 kFlipX{-1.f, 1.f, 1.f};
constexpr Vec3 kFlipY{1.f, -1.f, 1.f};
constexpr Vec3 kPlain{1.f, 1.f, 1.f};

// Each side is tried with its X and its Y flag. Where both are set, the expected scale flips x
// only, never both axes. The last three rows expect the plain scale: a flag of another side has no
// effect, and a corner such as (1.5, 1.5) or the centre itself belongs to no side.
const SideCase kSideCases[] = {
    {"LeftBothFlagsXWins", {-1.5f, 0.f}, Both(&Flags::leftX, &Flags::leftY), kFlipX},
    {"LeftY", {-1.5f, 0.f}, Only(&Flags::leftY), kFlipY},
    {"RightX", {1.5f, 0.f}, Only(&Flags::rightX), kFlipX},
    {"RightY", {2.5f, 0.f}, Only(&Flags::rightY), kFlipY},
    {"UpX", {0.f, 1.5f}, Only(&Flags::upX), kFlipX},
    {"UpY", {0.f, 1.5f}, Only(&Flags::upY), kFlipY},
    {"DownX", {0.f, -1.5f}, Only(&Flags::downX), kFlipX},
    {"DownBothFlagsXWins", {0.f, -1.5f}, Both(&Flags::downX, &Flags::downY), kFlipX},
    {"UpWithOnlyAnotherSidesFlag", {0.f, 1.5f}, Only(&Flags::leftX), kPlain},
    {"CornerWhateverTheFlags", {1.5f, 1.5f}, Both(&Flags::rightX, &Flags::upY), kPlain},
    {"OnTheCentre", {0.f, 0.f}, Both(&Flags::upX, &Flags::leftX), kPlain},
};

class SideDetectionCase : public ::testing::TestWithParam<SideCase> {};

}  // namespace

TEST_P(SideDetectionCase, SetsTheScaleOfTheFirstMatchingRowReplacingTheTemplates) {
    HazardBench b;
    SceneObject& t = b.Template("Mirrored");
    // An uneven scale that no row expects: had the component multiplied instead of replaced, a
    // flip in x would give (-2, 3, 1) and not (-1, 1, 1).
    t.localScale = {2.f, 3.f, 1.f};
    t.AddComponent<spawn::SideDetection>().directions = GetParam().flags;
    SceneObject& o = b.Spawn(t, GetParam().at);
    EXPECT_TRUE(o.localScale.Exactly(GetParam().scale))
        << o.localScale.x << ", " << o.localScale.y << ", " << o.localScale.z;
}

INSTANTIATE_TEST_SUITE_P(Sides, SideDetectionCase, ::testing::ValuesIn(kSideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The next tile's centre is (0, 4), so (-1.5, 4) lies straight to its left. Measured from the
// origin the same spot is both left and up, which would leave the scale plain.
TEST(SideDetection, AnInstantObjectTakesItsSideFromTheTileBeingMovedTo) {
    HazardBench b;
    SceneObject& t = b.Template("Mirrored");
    auto& sd = t.AddComponent<spawn::SideDetection>();
    sd.isInstant = true;
    sd.directions.leftX = true;
    // Left of the next tile; seen from the current tile it is on no side at all.
    SceneObject& o = b.Spawn(t, {-1.5f, 4.f});
    EXPECT_TRUE(o.localScale.Exactly(kFlipX));
    // For an instant object currentTile holds the tile being moved to, despite the field's name.
    EXPECT_EQ(o.GetComponent<spawn::SideDetection>()->currentTile.Get(), &b.there);
}

TEST(SpriteChanger, ShowsTheSpriteOfItsSideAndUpOnNoSide) {
    HazardBench b;
    SceneObject& t = b.Template("Signpost", 8);
    t.AddComponent<render::SpriteView>();
    auto& sc = t.AddComponent<spawn::SpriteChanger>();
    sc.left = "sign_left";
    sc.right = "sign_right";
    sc.up = "sign_up";
    sc.down = "sign_down";
    engine::LogCapture quiet;  // the test's sprites have no files
    const std::map<std::string, Vec2> cases{{"sign_left", {-1.5f, 0.f}},
                                            {"sign_right", {1.5f, 0.f}},
                                            {"sign_down", {0.f, -1.5f}},
                                            {"sign_up", {0.f, 1.5f}}};
    for (const auto& [sprite, at] : cases) {
        SceneObject& o = b.Spawn(t, at);
        EXPECT_EQ(o.GetComponent<render::SpriteView>()->spriteName(), sprite);
    }
    // The centre and a corner are the two ways of having no side, and both fall back to the up
    // sprite.
    for (Vec2 noSide : {Vec2{0.f, 0.f}, Vec2{1.5f, -1.5f}}) {
        SceneObject& o = b.Spawn(t, noSide);
        EXPECT_EQ(o.GetComponent<render::SpriteView>()->spriteName(), "sign_up");
    }
}

TEST(RotateToCenter, TurnsTheXAxisTowardsTheCentre) {
    HazardBench b;
    SceneObject& t = b.Template("Facing", 8);
    t.AddComponent<spawn::RotateToCenter>();
    // The angle is that of the vector from the object to the origin. From (1.5, 1.5) that vector
    // is (-1.5, -1.5), which gives -135 degrees; from (0, 1.5) it points straight down, which
    // gives -90.
    const std::pair<Vec2, float> cases[] = {
        {{1.5f, 0.f}, 180.f}, {{0.f, 1.5f}, -90.f},   {{-1.5f, 0.f}, 0.f},
        {{0.f, -1.5f}, 90.f}, {{1.5f, 1.5f}, -135.f},
    };
    for (const auto& [at, angle] : cases) {
        SceneObject& o = b.Spawn(t, at);
        EXPECT_NEAR(o.eulerAngles().z, angle, 1e-4f) << at.x << ", " << at.y;
    }
}

// Both objects start at 180 degrees, right of the centre, and are then moved above it, where
// facing the centre means -90. After one step only the real-time one has turned.
TEST(RotateToCenter, OnlyTheRealTimeKindKeepsFacingTheCentreAsItMoves) {
    HazardBench b;
    SceneObject& once = b.Template("Once");
    once.AddComponent<spawn::RotateToCenter>();
    SceneObject& follows = b.Template("Follows");
    follows.AddComponent<spawn::RotateToCenter>().isRealTime = true;
    SceneObject& a = b.Spawn(once, {1.5f, 0.f});
    SceneObject& c = b.Spawn(follows, {1.5f, 0.f});
    a.SetPosition({0.f, 1.5f, 0.f});
    c.SetPosition({0.f, 1.5f, 0.f});
    b.Steps(1);
    EXPECT_NEAR(a.eulerAngles().z, 180.f, 1e-4f);
    EXPECT_NEAR(c.eulerAngles().z, -90.f, 1e-4f);
    // Handed out again, the turn starts from no rotation.
    SceneObject& again = b.Spawn(once, {0.f, -1.5f});
    // From below, the centre is straight up, so 90. Had the earlier 180 been added to, the result
    // would be half a turn off.
    EXPECT_NEAR(again.eulerAngles().z, 90.f, 1e-4f);
}

// Fifty steps make one second, so a step is 0.02 s and turns the object 90 * 0.02 = 1.8 degrees.
// Clockwise is negative z, hence -90 after the fiftieth.
TEST(Rotating, SpinsClockwiseByItsSpeedPerSecondOfPhysicsAboutItsOwnSpot) {
    HazardBench b;
    SceneObject& t = b.Template("Burr");
    t.AddComponent<spawn::Rotating>().speed = 90.f;
    // Placed away from the origin, so that turning about the tile's centre instead of its own
    // would show up as a changed position.
    SceneObject& o = b.Spawn(t, {1.5f, 1.5f});
    b.Steps(50);  // one second
    EXPECT_NEAR(o.eulerAngles().z, -90.f, 1e-3f);
    EXPECT_EQ(o.position().xy(), Vec2(1.5f, 1.5f));
    // With the time scale at zero, ten more steps must add no turn.
    b.e.time().SetScale(0.f);
    b.Steps(10);
    EXPECT_NEAR(o.eulerAngles().z, -90.f, 1e-3f) << "paused";
}

// With three sprites and 3000 draws each is expected 1000 times, with a standard deviation of
// about 26. The tolerance of 120 is more than four times that, so an even pick very rarely fails.
TEST(SetRandomSprite, PicksEachSpriteAsOftenOnEveryHandOut) {
    HazardBench b;
    SceneObject& t = b.Template("Thorns", 2);
    t.AddComponent<render::SpriteView>();
    t.AddComponent<spawn::SetRandomSprite>().sprites = {"look_a", "look_b", "look_c"};
    engine::LogCapture quiet;
    std::map<std::string, int> seen;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        SceneObject& o = b.Spawn(t, {0.f, 1.5f});
        ++seen[o.GetComponent<render::SpriteView>()->spriteName()];
        // Giving the object back each time makes every draw a new hand-out, which is when the
        // sprite is picked.
        b.pool.DestroySpawned(o);
    }
    // The loop below sees only sprites that came up at least once, so a sprite that was never
    // picked has to be caught here.
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [name, n] : seen) EXPECT_NEAR(n, kDraws / 3, 120) << name;
}

TEST(SetRandomSprite, WithNothingToPickItSaysSoAndKeepsItsLook) {
    HazardBench b;
    SceneObject& t = b.Template("Bare");
    t.AddComponent<render::SpriteView>("bare_look");
    t.AddComponent<spawn::SetRandomSprite>();
    engine::LogCapture log;
    SceneObject& o = b.Spawn(t, {0.f, 1.5f});
    EXPECT_TRUE(log.Contains("\"Bare\" has no sprites to pick from"));
    EXPECT_EQ(o.GetComponent<render::SpriteView>()->spriteName(), "bare_look");
}

// The push runs along the line from the tile's centre to the object. From (-1.5, 0) a distance of
// 2 leads to -3.5; from (0, -1.5) a distance of -0.5 pulls inwards to -1.
TEST(PositionAligner, PushesOutAlongItsSideOrPullsInFromTheRightTile) {
    HazardBench b;
    SceneObject& out = b.Template("Out");
    out.AddComponent<spawn::PositionAligner>().distance = 2.f;
    SceneObject& in = b.Template("In");
    in.AddComponent<spawn::PositionAligner>().distance = -0.5f;
    SceneObject& instant = b.Template("Instant");
    auto& a = instant.AddComponent<spawn::PositionAligner>();
    a.isInstant = true;
    a.distance = 1.f;
    EXPECT_EQ(b.Spawn(out, {-1.5f, 0.f}).position().xy(), Vec2(-3.5f, 0.f));
    EXPECT_EQ(b.Spawn(in, {0.f, -1.5f}).position().xy(), Vec2(0.f, -1.f));
    // Right of the tile being moved to, pushed further right of it, not away from the tile left.
    EXPECT_EQ(b.Spawn(instant, {1.5f, 4.f}).position().xy(), Vec2(2.5f, 4.f));
    // On a corner the push runs along the diagonal.
    const Vec2 corner = b.Spawn(out, {1.5f, 1.5f}).position().xy();
    // The diagonal direction has unit length, so each axis gets 2 / sqrt(2), about 1.414, and not
    // the full 2.
    EXPECT_NEAR(corner.x, 1.5f + 2.f / std::sqrt(2.f), 1e-5f);
    EXPECT_NEAR(corner.y, 1.5f + 2.f / std::sqrt(2.f), 1e-5f);
}

// Even with nowhere to go, the flag is still false right after placing and turns true only when a
// frame runs, so code waiting on isAppeared has to allow for that frame.
TEST(Appearing, WithDistanceZeroIsAppearedAtItsFirstFrameAndNeverMoves) {
    HazardBench b;
    SceneObject& t = b.Template("Still");
    auto& ap = t.AddComponent<spawn::Appearing>();
    ap.speedToAppear = 5.f;
    SceneObject& o = b.Spawn(t, {1.5f, 0.f});
    auto* a = o.GetComponent<spawn::Appearing>();
    EXPECT_FALSE(a->isAppeared);
    b.Steps(1);
    EXPECT_TRUE(a->isAppeared);
    b.Steps(20);
    EXPECT_TRUE(o.position().xy().Exactly({1.5f, 0.f}));
}

TEST(Appearing, SlidesItsDistanceInAtTheFixedStepPerFrameAndStopsThere) {
    HazardBench b;
    SceneObject& t = b.Template("Sliding");
    auto& ap = t.AddComponent<spawn::Appearing>();
    ap.speedToAppear = 10.f;  // 0.2 units per frame
    ap.distance = 1.f;
    SceneObject& o = b.Spawn(t, {0.f, 2.5f});
    auto* a = o.GetComponent<spawn::Appearing>();
    // The target is set at placement: one unit from (0, 2.5) towards the centre.
    EXPECT_EQ(a->desiredPosition, Vec2(0.f, 1.5f));
    // Frames of any length move it by the same amount: the fixed step, not the frame time.
    b.e.Frame(0.005);
    b.e.Frame(0.05);
    // Two frames of 0.2 units each take y from 2.5 to 2.1, though one frame was ten times as long
    // as the other.
    EXPECT_NEAR(o.position().y, 2.1f, 1e-5f);
    // The remaining 0.6 takes three steps. The other two show that the object stops on its target
    // without overshooting.
    b.Steps(5);
    EXPECT_EQ(o.position().xy(), Vec2(0.f, 1.5f));
    b.Steps(1);
    EXPECT_TRUE(a->isAppeared);
    // Handed out again it slides again, from where it is placed now.
    SceneObject& again = b.Spawn(t, {-3.f, 0.f});
    EXPECT_FALSE(again.GetComponent<spawn::Appearing>()->isAppeared);
    EXPECT_EQ(again.GetComponent<spawn::Appearing>()->desiredPosition, Vec2(-2.f, 0.f));
}

// The pull is towards (0, 4): from (3.5, 4) two units lead to (1.5, 4), and from (0, 8) to (0, 6).
TEST(Worm, PokesTwoUnitsTowardsTheTileBeingMovedTo) {
    HazardBench b;
    SceneObject& t = b.Template("Worm");
    t.AddComponent<spawn::Worm>();
    EXPECT_EQ(b.Spawn(t, {3.5f, 4.f}).position().xy(), Vec2(1.5f, 4.f));
    EXPECT_EQ(b.Spawn(t, {0.f, 8.f}).position().xy(), Vec2(0.f, 6.f));
    // Without a next tile there is no direction to poke in, so the object stays where it was
    // placed and the log says why.
    b.grid.nextTile.Reset();
    engine::LogCapture log;
    EXPECT_EQ(b.Spawn(t, {3.5f, 0.f}).position().xy(), Vec2(3.5f, 0.f));
    EXPECT_TRUE(log.Contains("placed while no move is in progress"));
}
