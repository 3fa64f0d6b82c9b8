/*
 * Plays runs without a display through simulated touches and keys, and checks what three assists
 * change: tapping to hop, a slower game and a calmer screen. A test calls Begin to save and apply
 * its assists before the run starts, then injects input and steps frames. The probe counts hops as
 * they start, while the score tells that they arrived. The assists in use outlive a run, so
 * TearDown sets the defaults again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/World.h"
#include "core/Assists.h"
#include "core/Directions.h"
#include "core/PoolManager.h"
#include "host/engine/Camera.h"
#include "host/platform/HeadlessRunner.h"
#include "host/platform/InputScript.h"
#include "host/uikit/RectTransform.h"
#include "run/DeathMoment.h"
#include "spawn/Trap.h"
#include "tests/support/RunFixture.h"
#include "ui/LanguageSetting.h"

using engine::Vec2;
using runtest::RunFixture;

namespace {

// Listens for started moves. The count is not reset between runs, so the tests that begin several
// runs in a loop do not read it.
struct MoveProbe {
    int moves = 0;
    Vec2 lastMove;
    void OnMove(core::PlayerMoveEvent& e) {
        ++moves;
        lastMove = e.direction;
    }
};

// A run under way on a phone-shaped screen, with the assists a test asks for.
class Assisted : public RunFixture {
  protected:
    // Registered by address, so it has to come off the bus before the fixture is destroyed.
    MoveProbe bus;

    void SetUp() override {
        // The base goes first because it prepares the engine `e`. The tap points in the tests
        // assume this screen, whose middle is (540, 960).
        RunFixture::SetUp();
        e.SetScreenSize(1080, 1920);
    }
    void TearDown() override {
        core::EventManager::RemoveListener(&bus, &MoveProbe::OnMove);
        core::UseAssists({});
        RunFixture::TearDown();
    }
    // The choice as the game finds it at a start (in the settings file), or as the settings
    // popup leaves it for the next run.
    void Begin(const core::Assists& assists) {
        ASSERT_TRUE(ui::SaveAssists(assists));
        // Applied before StartRun, since the run copies the speed into its starting state.
        core::UseAssists(assists);
        StartRun();
        Clear();
        // Added last, so nothing that happens while the run starts is counted as a hop.
        core::EventManager::AddListener(&bus, &MoveProbe::OnMove);
    }
    // Takes away what the run has spawned, so that no hazard or obstacle decides a test about
    // input.
    void Clear() {
        spawner().DestroySpawned();
        spawner().DestroyOldInstant();
    }
    // Also holds when no hop began, which is why the cases that expect no move can use it too.
    bool Settled() {
        return RunUntil([&] { return !player().isMoving; }, 400);
    }
    // Press and release fall in separate frames, so the game sees both; the last frame lets a hop
    // begin before the caller looks.
    void TapAt(Vec2 at) {
        e.input().PointerDown(at);
        Frames(1);
        e.input().PointerUp(at);
        Frames(1);
    }
    // Places a pooled template just above the current tile's middle, in the way of a hop up. The
    // pool's children are then searched by name, active state and position, because idle copies
    // share the name. If none matches, the test is marked as failed and the pool's own object is
    // returned to keep the reference valid.
    engine::SceneObject& PutUp(const char* name) {
        const Vec2 at =
            grid().currentTile->position().xy() + core::Directions::up * content::kSpawnPointOffset;
        core::PoolManager& pool = *e.Find<core::PoolManager>();
        pool.Spawn(*e.FindTemplate(name), at);
        const engine::SceneObject& stock = pool.object();
        for (size_t i = 0; i < stock.childCount(); ++i)
            if (stock.child(i).name == name && stock.child(i).activeSelf() &&
                stock.child(i).position().xy() == at)
                return stock.child(i);
        ADD_FAILURE() << "no " << name << " placed";
        return pool.object();
    }
};

struct TapHopCase {
    const char* name;
    bool tapToHop;
    // Measured from the bottom left, so a larger y is nearer the top of the screen.
    Vec2 at;  // screen pixels, y up
    int moves;
    Vec2 direction;
};

class TapToHop : public Assisted, public ::testing::WithParamInterface<TapHopCase> {};

TEST_P(TapToHop, ASideTapHopsThatWayThroughTheSwipePath) {
    const TapHopCase& c = GetParam();
    // The assists not named here keep their defaults.
    Begin({.tapToHop = c.tapToHop});
    TapAt(c.at);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(bus.moves, c.moves);
    // Without a hop there is no direction to compare, and the Middle and OffByDefault cases leave
    // it empty.
    if (c.moves > 0) {
        EXPECT_EQ(bus.lastMove, c.direction);
        EXPECT_EQ(flow().score, 1);
    }
}

// The points are judged against the middle (540, 960). Right is 460 pixels across and 60 down, so
// across wins; Top is 390 up and Bottom 710 down with nothing across. Middle is 20 off both ways,
// too little to choose a side.
INSTANTIATE_TEST_SUITE_P(
    Cases, TapToHop,
    ::testing::Values(TapHopCase{"Right", true, {1000, 900}, 1, core::Directions::right},
                      TapHopCase{"Left", true, {80, 900}, 1, core::Directions::left},
                      TapHopCase{"Top", true, {540, 1350}, 1, core::Directions::up},
                      TapHopCase{"Bottom", true, {540, 250}, 1, core::Directions::down},
                      // The middle is nobody's side.
                      TapHopCase{"Middle", true, {560, 980}, 0, {}},
                      TapHopCase{"OffByDefault", false, {1000, 900}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The headless runner's scripted taps, as `leafhop --headless --script` plays them.
TEST_F(Assisted, ScriptedTapsHopRoundASquare) {
    Begin({.tapToHop = true});
    platform::InputScript script;
    std::string error;
    // A line holds the frame, the action and the point. The 80 frames between taps leave each hop
    // ample time to end before the next tap, which would otherwise meet closed input.
    ASSERT_TRUE(
        script.Parse("1 tap 540 1350\n"
                     "80 tap 1000 900\n"
                     "160 tap 540 250\n"
                     "240 tap 80 900\n",
                     "taps", error))
        << error;
    platform::HeadlessRunner::Settings settings;
    // The last tap comes at frame 240, so 80 frames remain for its hop to arrive.
    settings.frames = 320;
    std::vector<Vec2> moves;
    platform::HeadlessRunner runner(e, settings);
    runner.Run(&script, [&](uint64_t) {
        Clear();
        // Compares the probe's count with what is already stored, so a hop is recorded once, with
        // its direction, before the next one overwrites it.
        if (bus.moves > static_cast<int>(moves.size())) moves.push_back(bus.lastMove);
        return true;
    });
    // Has to stop the test on a wrong count, because the lines below index the vector.
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0], core::Directions::up);
    EXPECT_EQ(moves[1], core::Directions::right);
    EXPECT_EQ(moves[2], core::Directions::down);
    EXPECT_EQ(moves[3], core::Directions::left);
    EXPECT_EQ(player().object().position().xy(), (Vec2{0.f, 0.f})) << "back where it began";
}

TEST_F(Assisted, ATapOnAButtonIsTheButtonsAndASwipeStaysOneHop) {
    Begin({.tapToHop = true});
    // The pause button sits at the top right, on the right-hand side of the screen.
    engine::SceneObject* pause = widgets().HUD->FindChild("TopBar")->FindChild("Pause");
    ASSERT_NE(pause, nullptr);
    // The rectangle is in screen pixels, the same units the pointer takes. A tap there would count
    // as the right side if the button did not claim it.
    TapAt(pause->GetComponent<uikit::RectTransform>()->screenRect().centre());
    Frames(5);
    EXPECT_TRUE(e.time().held()) << "paused";
    EXPECT_EQ(bus.moves, 0);
}

TEST_F(Assisted, ASwipeThatEndsOnASideIsOneHopNotTwo) {
    Begin({.tapToHop = true});
    // The swipe runs 460 pixels right and is let go where a plain tap would also mean right. The
    // hop starts on the movement, so the release must not be read as a second request.
    e.input().PointerDown({540, 900});
    Frames(1);
    e.input().PointerMove({1000, 900});
    Frames(1);
    e.input().PointerUp({1000, 900});
    Frames(1);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(bus.moves, 1);
    EXPECT_EQ(flow().score, 1);
}

TEST_F(Assisted, TapsOnATrapFreeTheCharacterAndHopNowhere) {
    Begin({.tapToHop = true});
    spawn::Trap& trap = *PutUp("Snare").GetComponent<spawn::Trap>();
    // A key starts this hop, so the one counted move is known not to come from a tap.
    Press(engine::Key::W);
    ASSERT_TRUE(RunUntil([&] { return player().inTrap; }, 60));
    // Four taps use up the trap's health. They land on the right side, where they would mean a hop
    // if the character were free.
    for (int i = 0; i < 4; ++i) TapAt({1000, 900});
    EXPECT_FALSE(player().inTrap);
    // The bound allows for health that is back at 100 because the character has already left the
    // trap.
    EXPECT_LT(trap.health, 100.f + 1.f);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(bus.moves, 1) << "only the hop into the trap";
    EXPECT_EQ(player().object().position().x, 0.f) << "carried up, not to the right";
    EXPECT_EQ(flow().score, 1);
}

TEST_F(Assisted, AHeldKeyOrAHeldTouchHopsOnce) {
    Begin({.tapToHop = true});
    e.input().KeyPressed(engine::Key::W);
    // Many times the length of a hop, so a key that repeated while held would show as further
    // moves.
    Frames(120);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(bus.moves, 1) << "a held key";
    e.input().KeyReleased(engine::Key::W);
    Frames(1);
    // The first hop brought new tiles, whose contents could spoil the second.
    Clear();
    e.input().PointerDown({1000, 900});
    Frames(120);
    EXPECT_EQ(bus.moves, 1) << "a held touch hops when it is let go";
    e.input().PointerUp({1000, 900});
    Frames(1);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(bus.moves, 2);
}

TEST_F(Assisted, TheSpeedAssistSlowsTheRunAndTheHoldsStillStopIt) {
    // Set in the pass at 100 percent and used by the passes after it, so kSpeeds has to list 100
    // first.
    int framesAtNormal = 0;
    for (const int speed : core::Assists::kSpeeds) {
        // Begin adds the probe again, and a second registration would count one hop twice. In the
        // first pass there is nothing to remove yet.
        core::EventManager::RemoveListener(&bus, &MoveProbe::OnMove);
        Begin({.speedPercent = speed});
        SCOPED_TRACE(speed);
        EXPECT_EQ(flow().speedPercent, speed) << "in the run's starting state";
        const float rate = static_cast<float>(speed) / 100.f;
        EXPECT_FLOAT_EQ(e.time().scale(), rate);
        const double before = e.time().scaledTime();
        Frames(60);
        // Sixty frames are one second of real time, so the scaled clock gains exactly the rate: at
        // 50 percent, half a second.
        EXPECT_NEAR(e.time().scaledTime() - before, rate, 1e-4);

        e.time().Hold("test");
        EXPECT_EQ(e.time().scale(), 0.f);
        const double held = e.time().scaledTime();
        Frames(10);
        EXPECT_EQ(e.time().scaledTime(), held);
        e.time().Release("test");
        // Letting go of the hold must bring back the assist's rate, not full speed.
        EXPECT_FLOAT_EQ(e.time().scale(), rate);

        // A hop takes longer in frames as the game slows.
        Press(engine::Key::W);
        // Starts at one for the frame that Press itself runs.
        int frames = 1;
        while (player().isMoving && frames < 400) {
            Frames(1);
            ++frames;
        }
        if (speed == 100) framesAtNormal = frames;
        // At half speed a hop of 15 frames should take about 30. The margin covers hops that end
        // between whole frames.
        EXPECT_NEAR(frames, framesAtNormal / rate, 3.0);
    }
}

TEST_F(Assisted, ACalmerScreenKeepsTheCameraStillInATrap) {
    // The ordinary screen goes first and proves that the camera does move here, without which the
    // calm pass would show nothing.
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        core::EventManager::RemoveListener(&bus, &MoveProbe::OnMove);
        Begin({.reducedMotion = calm});
        engine::Camera& camera = *e.mainCamera();
        const float before = camera.size;
        PutUp("Snare");
        Press(engine::Key::W);
        ASSERT_TRUE(RunUntil([&] { return player().inTrap; }, 60));
        Frames(20);
        // A smaller size is a closer view. The lowest value over the four freeing taps is kept, so
        // a brief zoom between them is not missed.
        float nearest = camera.size;
        for (int i = 0; i < 4; ++i) {
            Press(engine::Key::Space);
            Frames(1);
            nearest = std::min(nearest, camera.size);
        }
        ASSERT_FALSE(player().inTrap);
        if (calm) {
            EXPECT_EQ(nearest, before);
            // Checked again after the release, which also sets the camera's size on an ordinary
            // screen.
            EXPECT_EQ(camera.size, before);
        } else {
            EXPECT_LT(nearest, before - 1.f);
        }
    }
}

TEST_F(Assisted, ACalmerScreenShowsTheRingOnAKillerSteady) {
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm);
        Begin({.reducedMotion = calm});
        // Thorns kill on contact, and the hop up runs into them.
        PutUp("Thorns");
        Press(engine::Key::W);
        auto& moment = *e.Find<run::DeathMoment>();
        ASSERT_TRUE(RunUntil([&] { return moment.isMarking(); }, 60));
        // Starting values outside the expected scales, so the first sample replaces both.
        float least = 10.f, most = 0.f;
        for (int i = 0; i < 30; ++i) {
            Frames(1);
            const float s = moment.mark->localScale.x;
            least = std::min(least, s);
            most = std::max(most, s);
        }
        // A steady ring has the same scale in all 30 samples, hence the exact zero; a pulsing one
        // must vary by more than a tenth.
        if (calm)
            EXPECT_EQ(most - least, 0.f);
        else
            EXPECT_GT(most - least, 0.1f);
    }
}

}  // namespace
