/*
 * Plays the character without a display and checks how it takes input, hops, is stopped, dies and
 * comes back. The fixture starts a run and clears the tile; a test then places what it needs from
 * the pool, injects input and steps frames. A move is announced on the bus when it starts and
 * scored when it arrives, so comparing the two counts tells a hop begun from one completed. The
 * grid shifts its map at the start too, but changes its current tile at the arrival.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/World.h"
#include "core/Directions.h"
#include "core/PoolManager.h"
#include "host/render/HeadlessRenderer.h"
#include "host/render/SceneDrawer.h"
#include "pickups/Collectable.h"
#include "spawn/Trap.h"
#include "tests/support/RunFixture.h"

using engine::Vec2;
using pickups::AbilityTypes;
using runtest::RunFixture;

namespace {

// Counts what the character tells the bus.
struct BusProbe {
    // Counts starts, so a hop still under way is already included.
    int moves = 0;
    int deaths = 0;
    Vec2 lastMove;
    void OnMove(core::PlayerMoveEvent& e) {
        ++moves;
        lastMove = e.direction;
    }
    // Counted apart from the player's isDead flag, which would look the same after one death or
    // several.
    void OnDie(core::DieEvent&) { ++deaths; }
};

// A run under way with the first tile cleared, so each test puts there what it needs.
class Character : public RunFixture {
  protected:
    BusProbe bus;

    void SetUp() override {
        RunFixture::SetUp();
        StartRun();
        Clear();
        // Added after the run has started and the tile is cleared, so the counts begin at zero for
        // the test's own actions.
        core::EventManager::AddListener(&bus, &BusProbe::OnMove);
        core::EventManager::AddListener(&bus, &BusProbe::OnDie);
    }
    void TearDown() override {
        // The bus holds the probe's address, so both handlers are removed while the fixture still
        // exists.
        core::EventManager::RemoveListener(&bus, &BusProbe::OnMove);
        core::EventManager::RemoveListener(&bus, &BusProbe::OnDie);
        RunFixture::TearDown();
    }
    // Also called by tests in the middle of a run, since an arrival can fill new tiles.
    void Clear() {
        spawner().DestroySpawned();
        spawner().DestroyOldInstant();
    }
    // During a hop this is still the tile being left; it becomes the new one at the arrival.
    Vec2 tilePos() { return grid().currentTile->position().xy(); }
    // The distance between neighbouring tile centres, so a character that has made n hops up from
    // the start stands at n times this.
    float pitch() { return static_cast<float>(grid().distanceToSpawnNewTile); }
    // Puts a placed template on the current tile's side in `dir`.
    engine::SceneObject& PutOnSide(const char* name, Vec2 dir) {
        // The offset puts the object between the tile's centre and its neighbour's, where a hop in
        // `dir` has to pass it.
        Vec2 at = tilePos() + dir * content::kSpawnPointOffset;
        e.Find<core::PoolManager>()->Spawn(*e.FindTemplate(name), at);
        engine::SceneObject* placed = nullptr;
        const engine::SceneObject& stock = e.Find<core::PoolManager>()->object();
        // The pool keeps idle copies as children under the same name, so a match must also be
        // active and stand at exactly the point asked for.
        for (size_t i = 0; i < stock.childCount(); ++i)
            if (stock.child(i).name == name && stock.child(i).activeSelf() &&
                stock.child(i).position().xy() == at)
                placed = &stock.child(i);
        return *placed;
    }
    // Does not tell a finished hop from one that never began, so callers check the score or the
    // moves as well.
    bool Settled() {
        return RunUntil([&] { return !player().isMoving; }, 240);
    }
};

}  // namespace

TEST(SnapToAxis, TakesTheLargerComponentAndIgnoresVectorsTooShort) {
    struct Case {
        Vec2 in, out;
    };
    // The larger component gives the axis and its sign the direction: (0.8, -0.6) turns into
    // right. Equal components go to the vertical, so (0.5, 0.5) is up. Length does not matter
    // above a small limit: 0.2 still counts, while 1e-6 gives zero, which stands for no direction.
    const Case cases[] = {{{0.6f, 0.8f}, {0, 1}},  {{0.8f, -0.6f}, {1, 0}}, {{-3.f, 1.f}, {-1, 0}},
                          {{0.f, -0.2f}, {0, -1}}, {{0.5f, 0.5f}, {0, 1}},  {{0.f, 0.f}, {0, 0}},
                          {{1e-6f, 0.f}, {0, 0}},  {{0.37f, 4.f}, {0, 1}}};
    for (const Case& c : cases)
        EXPECT_EQ(player::SnapToAxis(c.in), c.out) << c.in.x << "," << c.in.y;
}

struct ClosedCase {
    const char* label;
    // A plain function pointer, which the lambdas below fit because they capture nothing. It gets
    // the fixture as well, since pausing acts on the engine's clock and not on the player.
    void (*close)(RunFixture&, player::Player&);
};

class ClosedInput : public Character, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedInput, AKeyOrSwipeIsDroppedNotKept) {
    // Input is closed first; then a key and an upward swipe of 100 pixels are tried, either of
    // which would start a hop if it were open.
    GetParam().close(*this, player());
    Press(engine::Key::W);
    e.input().PointerDown({540, 900});
    Frames(1);
    e.input().PointerMove({540, 1000});
    Frames(1);
    e.input().PointerUp({540, 1000});
    Frames(1);
    EXPECT_EQ(bus.moves, 0);
    // A move picks its next tile as it starts, so an empty handle shows that the grid was not
    // touched either.
    EXPECT_EQ(grid().nextTile.Get(), nullptr);
    // Nothing was queued: opening input again starts nothing by itself.
    e.time().SetScale(1.f);
    // Resets the flags of all the cases at once, whichever one this case had set.
    player().isDead = player().inTrap = player().isMoving = false;
    player().canHandleInput = true;
    Frames(5);
    EXPECT_EQ(bus.moves, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedInput,
    ::testing::Values(
        // A hop just begun: far from its arrival, a key is not kept for it.
        ClosedCase{"earlyInAMove",
                   [](RunFixture&, player::Player& p) {
                       // The flag alone is not enough: the distance to the target tells an early
                       // key from one near the arrival, which would be kept.
                       p.isMoving = true;
                       p.baseMovement->desiredPosition = {0.f, 8.f};
                   }},
        ClosedCase{"paused", [](RunFixture& f, player::Player&) { f.e.time().SetScale(0.f); }},
        ClosedCase{"dead", [](RunFixture&, player::Player& p) { p.isDead = true; }},
        ClosedCase{"trapped", [](RunFixture&, player::Player& p) { p.inTrap = true; }},
        ClosedCase{"beforeTheFirstFill",
                   [](RunFixture&, player::Player& p) { p.canHandleInput = false; }},
        ClosedCase{"offItsTile",
                   [](RunFixture&, player::Player& p) {
                       // Position and target are moved together, so the character rests a little
                       // off the tile and has no distance left to travel.
                       p.object().SetPosition({0.1f, 0.f, 0.f});
                       p.baseMovement->desiredPosition = {0.1f, 0.f};
                   }}),
    [](const auto& info) { return std::string(info.param.label); });

// Input stays closed during a hop, but a key pressed in its last part is taken at the arrival:
// presses a few frames apart make as many hops as the closed input allows, never a queue.
struct EarlyKeyCase {
    const char* label;
    // Has to start at 0 and rise, because the loop waits for the entries in order and ends at the
    // last one.
    std::vector<int> pressFrames;  // frames after the first press
    int hops;
};

class EarlyKeys : public Character, public ::testing::WithParamInterface<EarlyKeyCase> {};

TEST_P(EarlyKeys, AKeyNearTheArrivalIsTakenThereAndEarlierOnesAreLost) {
    const EarlyKeyCase& c = GetParam();
    // Holds the key down for exactly one frame at each listed frame, so each entry is a fresh
    // press and not a key held on.
    for (int frame = 0, next = 0; frame <= c.pressFrames.back(); ++frame) {
        const bool press = next < static_cast<int>(c.pressFrames.size()) &&
                           c.pressFrames[static_cast<size_t>(next)] == frame;
        if (press) {
            e.input().KeyPressed(engine::Key::W);
            ++next;
        }
        // Repeated before each frame, because an arrival may fill the next tiles with something
        // that blocks or kills.
        Clear();
        Frames(1);
        if (press) e.input().KeyReleased(engine::Key::W);
    }
    // Two hops take 30 frames, so 60 are enough for a kept key to be used and for a wrongly queued
    // third hop to show.
    for (int i = 0; i < 60; ++i) {
        Clear();  // nothing on the way decides the test
        Frames(1);
    }
    EXPECT_EQ(bus.deaths, 0);
    EXPECT_EQ(bus.moves, c.hops);
    EXPECT_EQ(flow().score, c.hops);
    EXPECT_FALSE(player().hasQueuedMove());
    // Moves, score and position must agree: a lost key leaves no trace and a kept one is a full
    // hop.
    EXPECT_EQ(playerPos(), (Vec2{0.f, pitch() * static_cast<float>(c.hops)}));
}

// A hop takes a quarter of a second: 15 frames.
INSTANTIATE_TEST_SUITE_P(Cases, EarlyKeys,
                         ::testing::Values(EarlyKeyCase{"threePresses80msApart", {0, 5, 10}, 2},
                                           EarlyKeyCase{"aSecondPressEarlyInTheHop", {0, 4}, 1},
                                           EarlyKeyCase{"aSecondPressLateInTheHop", {0, 12}, 2},
                                           EarlyKeyCase{
                                               "twoLatePressesMakeOneHop", {0, 11, 13}, 2}),
                         [](const auto& info) { return std::string(info.param.label); });

// The key kept for the arrival is given up when the run stops in between.
TEST_F(Character, AKeyKeptForTheArrivalIsDroppedByAPause) {
    Press(engine::Key::W);
    // Brings the second press into the last part of the hop, where it is kept.
    Frames(11);
    Press(engine::Key::W);
    // Makes sure there is a kept key to lose; without one the count below would be right for the
    // wrong reason.
    ASSERT_TRUE(player().hasQueuedMove());
    e.time().SetScale(0.f);
    Frames(30);
    e.time().SetScale(1.f);
    // Long enough for the interrupted hop to finish and for a surviving key to start another.
    Frames(60);
    EXPECT_EQ(bus.moves, 1);
}

TEST_F(Character, TwoKeysInOneFrameStartOneMove) {
    e.input().KeyPressed(engine::Key::W);
    // Pressed in the same frame as W, so both keys are waiting when input is read. The first one
    // closes input for the other.
    e.input().KeyPressed(engine::Key::D);
    Frames(1);
    EXPECT_EQ(bus.moves, 1);
    EXPECT_EQ(bus.lastMove, core::Directions::up) << "keys are read W, S, D, A";
    EXPECT_EQ(player().direction, core::Directions::up);
}

TEST_F(Character, ASwipeMovesLikeAKeyAndTheMoveEndsInAPhase) {
    e.input().PointerDown({540, 900});
    Frames(1);
    // 100 pixels left and 5 up: the larger part decides, so a slightly slanted swipe still goes
    // straight left.
    e.input().PointerMove({440, 905});
    Frames(1);
    // No frame is run after the release, because the hop has already begun on the movement.
    e.input().PointerUp({440, 905});
    EXPECT_EQ(bus.lastMove, core::Directions::left);
    EXPECT_EQ(player().skeleton->currentAnimation(), "moveLeft");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(flow().score, 1);
    EXPECT_EQ(playerPos(), (Vec2{-pitch(), 0.f}));
    EXPECT_EQ(player().skeleton->currentAnimation(), "idle");
}

// Every hop kicks up a short puff of dust at the character's feet, drawn behind it; the same
// effect is replayed each time, so hopping makes nothing.
TEST_F(Character, EachHopKicksUpAShortPuffOfDustAndMakesNothing) {
    // Keeps the last drawn frame in memory, so the particles can be read without a window.
    render::HeadlessRenderer renderer;
    render::SceneDrawer drawer(e, renderer);
    // Batches share one particle array and each names its own stretch of it by start and count;
    // this copies them all into one list.
    auto dust = [&] {
        std::vector<render::Particle> out;
        const render::DrawList& list = renderer.LastFrame();
        for (const render::ParticleBatch& b : list.Batches())
            for (const render::Particle& p : list.Particles().subspan(b.first, b.count))
                out.push_back(p);
        return out;
    };
    // Taken after the run has started, so the objects made for the start are not held against the
    // hops.
    const uint64_t created = e.objectsCreated();
    // Repeats the hop, since an effect made anew each time would pass a single round unnoticed
    // except in the object count.
    for (int hop = 0; hop < 3; ++hop) {
        SCOPED_TRACE("hop " + std::to_string(hop));
        Clear();
        // Read before the hop, because the dust stays where the character pushed off while the
        // character moves away.
        const Vec2 feet = playerPos() + Vec2{0.f, -0.8f};
        Frames(1);
        EXPECT_TRUE(dust().empty()) << "no dust while standing";
        Press(engine::Key::W);
        Frames(3);
        const auto puff = dust();
        // Stops the test on too few particles; an empty list would let the loop below pass without
        // checking anything.
        ASSERT_GE(puff.size(), 5u);
        for (const render::Particle& p : puff) {
            EXPECT_LT((p.position - feet).Length(), 1.2f) << "at the feet";
            EXPECT_GT(p.size, 0.1f) << "big enough to see";
            EXPECT_GT(p.color.a, 0.2f);
        }
        ASSERT_TRUE(Settled());
        // About 15 frames of hop and these 30 stay within the second allowed for the dust to fade.
        Frames(30);
        EXPECT_TRUE(dust().empty()) << "gone within a second of the hop";
    }
    EXPECT_EQ(e.objectsCreated(), created) << "the puff is replayed, not made anew";
}

struct TutorialMove {
    int step;
    engine::Key key;
    bool accepted;
};

// Built on the plain run fixture, because Character would start the run before the tutorial could
// be switched on.
class TutorialInput : public RunFixture, public ::testing::WithParamInterface<TutorialMove> {};

TEST_P(TutorialInput, EachStepTakesOnlyItsDirection) {
    // Has to be set before StartRun for the run to begin as a tutorial.
    main->tutorialCompleted = false;
    StartRun();
    spawner().DestroySpawned();
    BusProbe bus;
    core::EventManager::AddListener(&bus, &BusProbe::OnMove);
    // Jumps straight to the step under test without playing the earlier ones.
    flow().tutorialStep = GetParam().step;
    Press(GetParam().key);
    EXPECT_EQ(bus.moves, GetParam().accepted ? 1 : 0);
    // The probe is a local, so it must leave the bus before the test returns.
    core::EventManager::RemoveListener(&bus, &BusProbe::OnMove);
}

// Step 1 takes up, step 2 left and step 3 right, each paired with a key it must refuse. Steps 0
// and 4 lie around the lessons and show that a key is not held back there.
INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialInput,
    ::testing::Values(TutorialMove{1, engine::Key::W, true}, TutorialMove{1, engine::Key::A, false},
                      TutorialMove{2, engine::Key::A, true}, TutorialMove{2, engine::Key::W, false},
                      TutorialMove{3, engine::Key::D, true}, TutorialMove{3, engine::Key::S, false},
                      TutorialMove{0, engine::Key::S, true},
                      TutorialMove{4, engine::Key::A, true}));

TEST_F(Character, AHazardKillsOnceHoweverLongTheContactLasts) {
    PutOnSide("Thorns", core::Directions::up);
    Press(engine::Key::W);
    // Twice the length of a hop, so the contact lasts many frames and a death repeated in each
    // would be counted.
    Frames(30);
    EXPECT_TRUE(player().isDead);
    EXPECT_EQ(bus.deaths, 1);
    EXPECT_EQ(player().sortingOrder, 1);
    EXPECT_EQ(player().skeleton->currentAnimation(), "death");
}

TEST_F(Character, TheShieldSurvivesAHitAndPushesTheCharacterOnThroughTheExit) {
    // The shield is given two phases because it has to survive one arrival and still be there for
    // the second hit.
    abilities().SetActiveAbility(AbilityTypes::Shield, 2, "shield");
    // Fixes the way of the push, so that its direction can be checked.
    grid().exitDirection = core::Directions::right;
    // A hazard arriving where the character stands: the push starts a move through the exit.
    e.Find<core::PoolManager>()->Spawn(*e.FindTemplate("Thorns"), tilePos());
    Frames(2);
    EXPECT_FALSE(player().isDead);
    EXPECT_EQ(bus.moves, 1);
    EXPECT_EQ(bus.lastMove, core::Directions::right);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(flow().score, 1);

    // A hit while input is closed (moving) is survived and pushes nothing.
    Clear();
    // Placed after the first move has arrived, so it lies beside the new tile and in the way of
    // the next hop.
    PutOnSide("Thorns", core::Directions::up);
    Press(engine::Key::W);
    Frames(20);
    EXPECT_FALSE(player().isDead);
    // One push and one key. A third move would mean that the second hit had pushed as well.
    EXPECT_EQ(bus.moves, 2);
    EXPECT_EQ(bus.deaths, 0);
}

TEST_F(Character, ComingBackAfterDyingBetweenTilesLandsOnTheTileItWasMovingTo) {
    Press(engine::Key::W);
    // Four frames into a hop of about 15 leaves the character between two tiles.
    Frames(4);
    ASSERT_TRUE(player().isMoving);
    // Read now, because the grid lets go of the next tile once the move is over.
    engine::Vec2 target = grid().nextTile->position().xy();
    // Death is called directly, so no hazard is left at the spot to kill the character again.
    player().onDie();
    Frames(2);
    player().Ressurect();
    EXPECT_EQ(playerPos(), target);
    EXPECT_TRUE(player().isDead) << "out of play while it comes back";
    EXPECT_FALSE(player().skeleton->object().activeSelf()) << "hidden";
    // The placement is immediate, but the grid accepts the arrival in the frames after it.
    Frames(2);
    EXPECT_EQ(grid().currentTile->position().xy(), target) << "the arrival is a phase";
    EXPECT_EQ(flow().score, 0) << "that is neither scored nor filled";
    ASSERT_TRUE(RunUntil([&] { return !player().isDead; }, 120));
    EXPECT_TRUE(player().skeleton->object().activeSelf());
    EXPECT_EQ(player().skeleton->currentAnimation(), "ressurection");
}

TEST_F(Character, ComingBackAfterDyingOnATileLaysARowAboveAndLandsThere) {
    // Worked out beforehand, since tilePos gives a different answer once the character has landed.
    const Vec2 above = tilePos() + Vec2{0.f, pitch()};
    player().onDie();
    // No frame runs between the return and the checks, so the upward move is announced and the
    // character placed within this call.
    player().Ressurect();
    EXPECT_EQ(bus.lastMove, core::Directions::up);
    EXPECT_EQ(playerPos(), above);
    Frames(2);
    EXPECT_EQ(tilePos(), above);
}

TEST_F(Character, ABlockedMoveIsCalledOffAndTheGridIsAsBeforeIt) {
    engine::SceneObject& stone = PutOnSide("Stone", core::Directions::up);
    (void)stone;
    // A copy, not a reference: the move shifts the map, and the copy is what the undone map is
    // compared with.
    const auto before = grid().tilesMap;
    // Laying tiles updates this tally, so calling the move off has to take the count back along
    // with the tiles.
    const int diagonals = grid().tilesHistory[world::TileTypes::Diagonal];
    const engine::Handle<engine::SceneObject> home = grid().currentTile;
    Press(engine::Key::W);
    ASSERT_TRUE(grid().nextTile);
    // Row 0 is the top one, and a move up lays its new tiles there. They are remembered now
    // because the map no longer holds them after the bounce.
    std::vector<engine::Handle<engine::SceneObject>> laid(grid().tilesMap[0].begin(),
                                                          grid().tilesMap[0].end());
    ASSERT_TRUE(RunUntil([&] { return player().isBouncing(); }, 60)) << "the stone turns it";
    ASSERT_TRUE(RunUntil([&] { return !player().isMoving; }, 120)) << "home again";
    EXPECT_FALSE(player().isBouncing());
    EXPECT_EQ(playerPos(), home->position().xy());
    EXPECT_EQ(grid().currentTile, home);
    // An empty next tile and nothing waiting to be destroyed mean that no half of the move is left
    // to complete later.
    EXPECT_FALSE(grid().nextTile);
    EXPECT_TRUE(grid().toDestroy.empty());
    EXPECT_EQ(grid().tilesMap, before);
    for (const auto& t : laid) EXPECT_FALSE(t->activeSelf()) << "given back to the pool";
    EXPECT_EQ(grid().tilesHistory[world::TileTypes::Diagonal], diagonals);
    EXPECT_EQ(flow().score, 0);
    EXPECT_TRUE(player().CanHandleInput());

    // The player chooses again and the run goes on.
    Press(engine::Key::D);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(flow().score, 1);
    EXPECT_EQ(playerPos(), (Vec2{pitch(), 0.f}));
}

struct TapCase {
    const char* label;
    enum class Way { Space, Touch, PadA } way;
};

class Snare : public Character, public ::testing::WithParamInterface<TapCase> {
  protected:
    // One press and release in the way this case names. The frame between them lets the game see
    // separate taps, and the touch may land anywhere, since here it is not aimed at a side.
    void Tap() {
        if (GetParam().way == TapCase::Way::Touch) {
            e.input().PointerDown({300, 300});
            Frames(1);
            e.input().PointerUp({300, 300});
            Frames(1);
        } else if (GetParam().way == TapCase::Way::PadA) {
            e.input().PadButtonPressed(0, engine::PadButton::A);
            Frames(1);
            e.input().PadButtonReleased(0, engine::PadButton::A);
            Frames(1);
        } else {
            Press(engine::Key::Space);
            Frames(1);
        }
    }
};

TEST_P(Snare, HoldsTheCharacterUntilTheFourthTapThenLetsItGoOn) {
    engine::SceneObject& snare = PutOnSide("Snare", core::Directions::up);
    spawn::Trap& trap = *snare.GetComponent<spawn::Trap>();
    engine::Camera& camera = *e.mainCamera();
    const float before = camera.size;
    Press(engine::Key::W);
    ASSERT_TRUE(RunUntil([&] { return player().inTrap; }, 60));
    // Lets the character come to rest in the trap before its place is noted and compared ten
    // frames later.
    Frames(10);
    const Vec2 caught = playerPos();
    Frames(10);
    EXPECT_EQ(playerPos(), caught) << "held where it touched the trap";
    EXPECT_LT(camera.size, before) << "the view closes in";
    // The move count stays at the one hop that led into the trap, so the key is refused and not
    // merely delayed.
    Press(engine::Key::A);
    EXPECT_EQ(bus.moves, 1) << "no other move while held";
    for (int i = 0; i < 3; ++i) Tap();
    EXPECT_TRUE(player().inTrap);
    // Each tap takes 25 from a health of 100, so three leave 25 and the fourth brings it to
    // nothing and frees the character.
    EXPECT_FLOAT_EQ(trap.health, 25.f);
    Tap();
    EXPECT_FALSE(player().inTrap);
    EXPECT_FLOAT_EQ(camera.size, 13.5f);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(flow().score, 1) << "carried on to the next tile";
    // Traps come from a pool, so one that stayed at zero would give way at once the next time it
    // was used.
    EXPECT_FLOAT_EQ(trap.health, 100.f) << "restored once the character has left it";
}

TEST_P(Snare, ATrapTakenAwayWhileHoldingLetsTheCharacterGoOn) {
    engine::SceneObject& snare = PutOnSide("Snare", core::Directions::up);
    Press(engine::Key::W);
    ASSERT_TRUE(RunUntil([&] { return player().inTrap; }, 60));
    // The release comes with the trap's removal, and no frame is needed for it. If the character
    // kept waiting for taps, it could never be freed.
    e.Find<core::PoolManager>()->DestroySpawned(snare);
    EXPECT_FALSE(player().inTrap);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(flow().score, 1);
}

INSTANTIATE_TEST_SUITE_P(Taps, Snare,
                         ::testing::Values(TapCase{"space", TapCase::Way::Space},
                                           TapCase{"touch", TapCase::Way::Touch},
                                           TapCase{"padA", TapCase::Way::PadA}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(Character, TurboCarriesTheCharacterOnByItselfAndTheGridStaysWhole) {
    abilities().SetActiveAbility(AbilityTypes::Turbo, 3, "turbo");
    Press(engine::Key::W);
    std::set<int> scores;
    ASSERT_TRUE(RunUntil(
        [&] {
            scores.insert(flow().score);
            // Waits for a standstill as well as the score, because under turbo the next move
            // starts in the frame of an arrival.
            return flow().score >= 4 && !player().isMoving;
        },
        600));
    // Time enough for a hop too many to raise the score past four.
    Frames(30);
    EXPECT_EQ(flow().score, 4) << "three turbo phases go on, the fourth stops";
    EXPECT_EQ(abilities().activeAbility, AbilityTypes::None);
    EXPECT_FALSE(player().isMoving);
    // Nine distinct tiles in a square around the current one.
    std::set<engine::SceneObject*> distinct;
    const Vec2 centre = tilePos();
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) {
            engine::SceneObject* t = grid().tilesMap[r][c].Get();
            ASSERT_TRUE(t && t->activeSelf());
            distinct.insert(t);
            // Columns run left to right and rows top to bottom, so row 0, column 2 lies one pitch
            // right of the centre and one above it.
            Vec2 expected = centre + Vec2{(float(c) - 1.f) * pitch(), (1.f - float(r)) * pitch()};
            EXPECT_EQ(t->position().xy(), expected) << r << "," << c;
        }
    EXPECT_EQ(distinct.size(), 9u);
    EXPECT_EQ(grid().tilesMap[1][1], grid().currentTile);
}

TEST_F(Character, AKeyPressedAsTurboCarriesTheCharacterOnStartsNoSecondMove) {
    abilities().SetActiveAbility(AbilityTypes::Turbo, 2, "turbo");
    // Gives turbo a known way to go on from the first tile.
    grid().exitDirection = core::Directions::up;
    Press(engine::Key::W);
    // Stops in the frame of the arrival, when turbo's move has just begun and a key would be far
    // too early to be kept.
    ASSERT_TRUE(RunUntil([&] { return flow().score == 1; }, 120));
    EXPECT_EQ(bus.moves, 2) << "the player's move and turbo's";
    EXPECT_TRUE(player().isMoving) << "the move turbo started is under way";
    Press(engine::Key::D);
    EXPECT_EQ(bus.moves, 2);
    // The map is shifted when a move starts, so its middle is already the tile being headed for. A
    // second shift would have put another tile there.
    EXPECT_EQ(grid().tilesMap[1][1], grid().nextTile) << "one shift for one move";
}

struct CollectCase {
    const char* label;
    bool destroy;
    bool goOn;
    bool dead;
};

class Collecting : public Character, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(Collecting, FollowsThePickUpsOwnSettings) {
    const CollectCase& c = GetParam();
    grid().exitDirection = core::Directions::right;
    // Built by hand instead of taken from the pool, so that its settings are exactly those of the
    // case.
    engine::SceneObject& berry = e.CreateObject("Berry");
    berry.AddComponent<engine::CircleShape>(0.3f);
    auto& params = berry.AddComponent<pickups::Collectable>();
    params.needDestroyOnCollect = c.destroy;
    params.needGoToNextTile = c.goOn;
    params.timeToCollect = 0.25f;
    // Set before the two meet, so the pick-up finds the character already dead on first contact.
    player().isDead = c.dead;
    berry.SetPosition(player().object().position());
    Frames(2);
    EXPECT_EQ(berry.activeSelf(), !c.destroy);
    // timeToCollect is a quarter of a second, or 15 frames: 12 have run at this check and 22 at
    // the next, one on either side of it.
    Frames(10);
    EXPECT_EQ(bus.moves, 0) << "not before timeToCollect";
    Frames(10);
    // Being taken away does not stop the move: the case with both settings still hops after the
    // delay.
    EXPECT_EQ(bus.moves, c.goOn && !c.dead ? 1 : 0);
    if (c.goOn && !c.dead) {
        EXPECT_EQ(bus.lastMove, core::Directions::right);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Collecting,
                         ::testing::Values(CollectCase{"takenAway", true, false, false},
                                           CollectCase{"movesOn", false, true, false},
                                           CollectCase{"both", true, true, false},
                                           CollectCase{"notWhileDead", false, true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// How many frames pass from the one in which a move is asked for to the first one in which the
// character stands elsewhere: none. The move starts in its own frame, with its first step
// taken at once; until this was mended it waited a frame for the go-to-next-tile step and then
// for the next physics step, 2 or 3 frames in all, so every run now plays a little earlier
// than it used to (same moves, arrivals a step sooner).
struct LatencyCase {
    const char* label;
    bool swipe;
    // With that rhythm the pattern repeats after six frames, so the values 0 to 5 cover every way
    // a frame can fall against the steps.
    int framesBefore;  // shifts the frame against the physics steps (5 steps in 6 frames)
};

class InputLatency : public Character, public ::testing::WithParamInterface<LatencyCase> {};

TEST_P(InputLatency, TheCharacterLeavesItsTileInTheFrameTheMoveIsLatched) {
    Frames(GetParam().framesBefore);
    const Vec2 start = playerPos();
    int frame = 0;  // the frame the move is latched in
    if (GetParam().swipe) {
        e.input().PointerDown({540, 900});
        Frames(1);
        // No frame is run here, so the count below starts with the movement that asks for the hop,
        // not with the finger going down.
        e.input().PointerMove({540, 1000});
    } else {
        e.input().KeyPressed(engine::Key::W);
    }
    // Counts the frames until the position changes. The limit of 4 ends the loop if the character
    // never leaves, and the check below then reports it.
    for (; frame < 4 && playerPos() == start; ++frame) Frames(1);
    // Both are let go, whichever of them this case used.
    e.input().KeyReleased(engine::Key::W);
    e.input().PointerUp({540, 1000});
    EXPECT_EQ(bus.moves, 1);
    EXPECT_EQ(frame, 1) << "moved in the first frame run after the input came";
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndSwipes, InputLatency,
    ::testing::Values(LatencyCase{"key0", false, 0}, LatencyCase{"key1", false, 1},
                      LatencyCase{"key2", false, 2}, LatencyCase{"key3", false, 3},
                      LatencyCase{"key4", false, 4}, LatencyCase{"key5", false, 5},
                      LatencyCase{"swipe0", true, 0}, LatencyCase{"swipe1", true, 1},
                      LatencyCase{"swipe2", true, 2}, LatencyCase{"swipe3", true, 3},
                      LatencyCase{"swipe4", true, 4}, LatencyCase{"swipe5", true, 5}),
    [](const auto& info) { return std::string(info.param.label); });

// Under turbo the next move starts in the frame of the arrival, and leaves the tile then.
TEST_F(Character, TurboLeavesTheTileReachedInTheFrameOfTheArrival) {
    // One phase more than the three arrivals watched, so turbo is still active at each of them.
    abilities().SetActiveAbility(AbilityTypes::Turbo, 4, "turbo");
    Press(engine::Key::W);
    for (int phase = 1; phase <= 3; ++phase) {
        SCOPED_TRACE("phase " + std::to_string(phase));
        ASSERT_TRUE(RunUntil([&] { return flow().score == phase; }, 240));
        // This frame saw the arrival (the new phase) and started turbo's move.
        EXPECT_TRUE(player().isMoving);
        // tilePos already gives the tile just reached, so a different position means that the
        // first step away was taken in this same frame.
        EXPECT_NE(playerPos(), tilePos()) << "still on the tile it reached";
    }
}
