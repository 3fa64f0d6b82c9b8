/*
 * Checks how the spawner fills a tile: the full fill on arrival, the single instant hazard placed
 * when a move starts, and the scripted fills of the first run. The tests drive a real run through
 * RunFixture, set the score, ability or tile type by hand, call the spawner and read back which
 * object stands on which point. The spawner keeps state between calls (its current point list, the
 * objects of the last fill, and the instant hazards of this move and earlier ones), so the order
 * of calls matters. Random choices are checked over many repeats, against a share with a
 * tolerance.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/World.h"
#include "core/Directions.h"
#include "core/PoolManager.h"
#include "host/engine/Log.h"
#include "tests/support/RunFixture.h"

using engine::Vec2;
using pickups::AbilityTypes;
using runtest::RunFixture;

namespace {

// The object names that count as an ability pick-up when a point is read back. Which of them
// appears is left open.
const std::set<std::string> kAbilityNames{"Shield", "DoubleCoins", "Magnet", "CoinsRain", "Turbo"};

// The fills below draw from sets of one template a list, each a hazard that stays where it is
// placed, so that what a point got can be read back from the point and named by its list.
constexpr const char* kStaticPick = "Thorns";
constexpr const char* kMovingPick = "Mushroom";
constexpr const char* kDiagonalPick = "Claw";

std::shared_ptr<const spawn::ObstaclesSet> PinnedSet(engine::Engine& e) {
    auto set = std::make_shared<spawn::ObstaclesSet>();
    set->staticEnemies = {e.FindTemplate(kStaticPick)};
    set->instantEnemies = {e.FindTemplate("Spikes")};
    set->movingEnemies = {e.FindTemplate(kMovingPick)};
    set->diagonalEnemies = {e.FindTemplate(kDiagonalPick)};
    return set;
}

// Puts the same set on all three stages, so the pick does not depend on the score the run happens
// to have.
void PinObstacles(engine::Engine& e, world::Tile& tile) {
    tile.easyObstaclesSet = tile.mediumObstaclesSet = tile.hardObstaclesSet = PinnedSet(e);
}

// A fill of the tile the character stands on, looked at point by point.
class Fill : public RunFixture {
  protected:
    // The order matters: the current tile is there to be pinned only once the run has started.
    // Only this one tile is pinned; tiles spawned later have their own sets.
    void SetUp() override {
        RunFixture::SetUp();
        StartRun();
        PinObstacles(e, currentTile());
    }
    spawn::PointList& points() { return *spawner().spawnPoints; }
    // Gives the name of the object on the point, or an empty string if there is none. The index
    // goes into the spawner's current list, which a move can replace.
    std::string AtPoint(size_t i) { return At(spawner().spawnedObjects, *points()[i]); }
    int Abilities() {
        int n = 0;
        for (const auto& h : spawner().spawnedObjects)
            if (kAbilityNames.count(h->name)) ++n;
        return n;
    }
};

}  // namespace

// Over 4000 fills the share of stars has a standard deviation of about 0.008, so the tolerance of
// 0.03 leaves nearly four of them to either side.
TEST_F(Fill, ExitPointGetsAStarAboutHalfTheTimeAndNeverAnythingElse) {
    const int fills = 4000;
    int stars = 0;
    for (int i = 0; i < fills; ++i) {
        spawner().Spawn();
        std::string at0 = AtPoint(0);
        ASSERT_TRUE(at0.empty() || at0 == "Coin") << at0;
        stars += at0 == "Coin";
    }
    EXPECT_NEAR(stars / double(fills), 0.49, 0.03);
}

TEST_F(Fill, ExitDirectionPointsFromTheCharacterToTheFirstPoint) {
    spawner().Spawn();
    // The direction runs from where the character stands to point 0, the exit, and is scaled to
    // length 1.
    Vec2 expected = engine::Normalized(points()[0]->position().xy() - playerPos());
    EXPECT_EQ(grid().exitDirection, expected);
    EXPECT_FLOAT_EQ(grid().exitDirection.Length(), 1.f);
}

TEST_F(Fill, AnOrdinaryTileAlwaysGetsAMovingHazardOnItsSecondPoint) {
    // The rule holds for ordinary tiles only, so the test stops if the run did not start on one.
    ASSERT_NE(currentTile().type, world::TileTypes::Diagonal);
    for (int i = 0; i < 300; ++i) {
        spawner().Spawn();
        ASSERT_EQ(AtPoint(1), kMovingPick);
    }
}

TEST_F(Fill, OtherPointsSplitIntoAbilityStarAndStaticHazardAtTheStatedOdds) {
    std::map<std::string, int> seen;
    int visits = 0;
    for (int i = 0; i < 3000; ++i) {
        spawner().Spawn();
        // The first of points 2 and 3 to be drawn still has the ability open to it.
        std::string at2 = AtPoint(2);
        ++visits;
        // Whatever is neither an ability nor a star is counted as a hazard, so the three shares
        // add up to 1: 0.10 + 0.09 + 0.81.
        ++seen[kAbilityNames.count(at2) ? "ability" : at2 == "Coin" ? "star" : "hazard"];
        ASSERT_LE(Abilities(), 1) << "one ability pick-up per fill at most";
    }
    EXPECT_NEAR(seen["ability"] / double(visits), 0.10, 0.02);
    EXPECT_NEAR(seen["star"] / double(visits), 0.09, 0.02);
    EXPECT_NEAR(seen["hazard"] / double(visits), 0.81, 0.03);
}

TEST_F(Fill, NoAbilityPickUpWhileAnAbilityIsActive) {
    abilities().activeAbility = AbilityTypes::Magnet;
    for (int i = 0; i < 500; ++i) {
        spawner().Spawn();
        ASSERT_EQ(Abilities(), 0);
    }
}

TEST_F(Fill, TurboLeavesEverythingButTheExitEmpty) {
    abilities().activeAbility = AbilityTypes::Turbo;
    for (int i = 0; i < 300; ++i) {
        spawner().Spawn();
        // The one object allowed is the star that may stand on the exit; the loop below starts at
        // point 1 for the same reason.
        ASSERT_LE(spawner().spawnedObjects.size(), 1u);
        for (size_t k = 1; k < points().size(); ++k) ASSERT_EQ(AtPoint(k), "");
    }
}

// Star rain takes a path of its own, even on a diagonal tile. A count equal to the number of
// points shows that no corner hazard was added, since every point already holds a star.
TEST_F(Fill, StarRainCoversEveryPointWithStarsAndTouchesNeitherExitNorInput) {
    for (bool diagonal : {false, true}) {
        if (diagonal) currentTile().type = world::TileTypes::Diagonal;
        abilities().activeAbility = AbilityTypes::StarsRain;
        // Marker values set before the fill. An ordinary fill would overwrite the direction, so
        // finding both unchanged shows that star rain leaves them alone.
        grid().exitDirection = {0.6f, 0.8f};
        player().canHandleInput = false;
        spawner().Spawn();
        EXPECT_EQ(spawner().spawnedObjects.size(), points().size()) << "no corner hazards";
        for (size_t k = 0; k < points().size(); ++k) EXPECT_EQ(AtPoint(k), "Coin");
        EXPECT_EQ(grid().exitDirection, (Vec2{0.6f, 0.8f}));
        EXPECT_FALSE(player().canHandleInput);
    }
}

TEST_F(Fill, ADiagonalTileGetsCornerHazardsAndNoFixedMovingHazard) {
    currentTile().type = world::TileTypes::Diagonal;
    std::set<std::string> onPoint1;
    for (int i = 0; i < 300; ++i) {
        spawner().Spawn();
        for (const auto& corner : currentTile().diagonalSpawnPoints)
            ASSERT_EQ(At(spawner().spawnedObjects, *corner), kDiagonalPick);
        onPoint1.insert(AtPoint(1));
    }
    // An ordinary tile would give the same moving hazard all 300 times, so two different results
    // are enough to show that the point is drawn.
    EXPECT_GT(onPoint1.size(), 1u) << "point 1 is drawn like the others";
    currentTile().diagonalSpawnPoints.clear();
    spawner().Spawn();
    // At most one object per point, not exactly one, because the exit stays empty in about half of
    // the fills.
    EXPECT_LE(spawner().spawnedObjects.size(), points().size()) << "no corners, no corner hazards";
}

TEST_F(Fill, ATileWithOnePointGetsAStarAtMost) {
    // The spawner holds a pointer to the list, so shrinking it here changes what the next fill
    // visits. The point that remains is the exit.
    points().resize(1);
    for (int i = 0; i < 200; ++i) {
        spawner().Spawn();
        ASSERT_LE(spawner().spawnedObjects.size(), 1u);
    }
}

TEST_F(Fill, EachFillGivesBackWhatThePreviousOnePlaced) {
    spawner().Spawn();
    // Has to be a copy, because the next fill replaces the spawner's own list.
    spawn::ObjectList before = spawner().spawnedObjects;
    spawner().Spawn();
    for (const auto& h : before) {
        bool placedAgain = false;
        // The pool may hand the same object straight out again. Such an object is rightly active,
        // so only those missing from the new fill must be off.
        for (const auto& n : spawner().spawnedObjects) placedAgain |= n == h;
        if (!placedAgain) {
            EXPECT_FALSE(h->activeSelf()) << h->name << " left behind";
        }
    }
}

TEST_F(Fill, FindsItsObstacleSetAndSpawnChancesByScore) {
    world::Tile& tile = currentTile();
    struct Case {
        int score;
        const spawn::ObstaclesSet* set;
        const spawn::SpawnChances* chances;
    };
    // The rows sit on both sides of each change of chances: 4 and 5, 9 and 10, 25 and 26. A
    // shifted limit or a wrong comparison would fail one of them.
    const Case cases[] = {
        {0, tile.easyObstaclesSet.get(), spawner().easyChances.get()},
        {4, tile.easyObstaclesSet.get(), spawner().easyChances.get()},
        {5, tile.easyObstaclesSet.get(), spawner().mediumChances.get()},
        {6, tile.mediumObstaclesSet.get(), spawner().mediumChances.get()},
        {9, tile.mediumObstaclesSet.get(), spawner().mediumChances.get()},
        {10, tile.mediumObstaclesSet.get(), spawner().hardChances.get()},
        {15, tile.mediumObstaclesSet.get(), spawner().hardChances.get()},
        {16, tile.hardObstaclesSet.get(), spawner().hardChances.get()},
        {25, tile.hardObstaclesSet.get(), spawner().hardChances.get()},
        {26, tile.hardObstaclesSet.get(), spawner().ultraHardChances.get()},
        {400, tile.hardObstaclesSet.get(), spawner().ultraHardChances.get()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(spawn::SpawnManager::ObstaclesSetFor(tile, c.score), c.set) << c.score;
        flow().score = c.score;
        // Looks up the chances from the flow's score, so the score has to be set first.
        spawner().GetSpawnChances();
        EXPECT_EQ(spawner().spawnChances.get(), c.chances) << c.score;
    }
}

// The instant step, run on the standing character and called off again each time.
class Instant : public Fill {
  protected:
    // Starts a move up as the run lifecycle relays it; returns the next tile.
    world::Tile& Move(Vec2 dir) {
        // The tile comes first, because the hazard is placed on the points of the tile being moved
        // to.
        grid().SpawnTile(dir);
        spawner().SpawnInstant(dir);
        return *grid().nextTile->GetComponent<world::Tile>();
    }
    // Takes back the tile and clears the old instant hazards, so the next Move starts from the
    // same standing character. Some loops call it before any move, so it also has to work with
    // nothing to undo.
    void CallOff() {
        grid().UndoSpawnTile();
        spawner().DestroyOldInstant();
    }
};

TEST_F(Instant, AtMostOneHazardAboutEveryOtherMoveNeverOnTheEntrySide) {
    const Vec2 dirs[] = {core::Directions::up, core::Directions::down, core::Directions::left,
                         core::Directions::right};
    int moves = 0, placed = 0;
    for (int i = 0; i < 2000; ++i) {
        Vec2 dir = dirs[i % 4];
        world::Tile& next = Move(dir);
        const size_t count = spawner().spawnedInstant.size();
        ASSERT_LE(count, 1u);
        ++moves;
        // The spawner's list is the tile's own less the point that was used, which keeps the later
        // fill from placing a second object there.
        placed += static_cast<int>(count);
        // The fill will visit every point but the one that took the hazard.
        ASSERT_EQ(spawner().spawnPoints->size(), next.spawnPoints.size() - count);
        // The side the character comes in by. For a move up it is the point straight below the
        // next tile's centre.
        const Vec2 entry = next.object().position().xy() - dir * content::kSpawnPointOffset;
        bool entryKept = false;
        for (const auto& p : *spawner().spawnPoints) entryKept |= p->position().xy() == entry;
        ASSERT_TRUE(entryKept) << "the entry side is left to the fill";
        if (count == 1) {
            ASSERT_NE(spawner().spawnedInstant[0]->position().xy(), entry);
            // It took the first point of the shuffled order that is not the entry side.
            const engine::SceneObject* first = nullptr;
            // Walks the tile's list as the spawner left it after shuffling. If the entry point
            // came first, the hazard must be on the second; otherwise on the first.
            for (const auto& p : next.spawnPoints)
                if (!first && p->position().xy() != entry) first = p.Get();
            ASSERT_EQ(spawner().spawnedInstant[0]->position().xy(), first->position().xy());
        }
        CallOff();
    }
    // The standard deviation over 2000 moves is about 0.011, so 0.04 is a little over three and a
    // half of them.
    EXPECT_NEAR(placed / double(moves), 0.5, 0.04);
}

TEST_F(Instant, StarRainAndTurboPlaceNoneButStillShuffleAndMoveOnTheOldOnes) {
    for (AbilityTypes a : {AbilityTypes::StarsRain, AbilityTypes::Turbo}) {
        // The ability of the round before has to be cleared, or no hazard would ever be placed and
        // the loop below would not end.
        abilities().activeAbility = AbilityTypes::None;
        // Leave an instant hazard from an earlier move.
        do {
            CallOff();
            Move(core::Directions::up);
        } while (spawner().spawnedInstant.empty());
        engine::Handle<engine::SceneObject> earlier = spawner().spawnedInstant[0];
        // Undoes the tile only. CallOff would also clear old hazards, and this one has to stay so
        // that the next move can be seen to carry it over.
        grid().UndoSpawnTile();
        abilities().activeAbility = a;
        world::Tile& next = Move(core::Directions::up);
        EXPECT_TRUE(spawner().spawnedInstant.empty());
        // Even a move that places nothing passes the earlier hazard on to the old list, from where
        // it is cleared later.
        EXPECT_EQ(spawner().oldSpawnedInstant.back(), earlier);
        // Compares addresses: with no hazard placed, the spawner points at the tile's own list.
        EXPECT_EQ(spawner().spawnPoints, &next.spawnPoints) << "the fill visits all points";
        CallOff();
    }
}

TEST_F(Instant, AHazardDroppedOnATileStaysUntilTheTileAfterIsReached) {
    abilities().activeAbility = AbilityTypes::None;
    engine::Handle<engine::SceneObject> dropped;
    // About every other move drops a hazard, so fifty in a row without one is next to impossible.
    for (int i = 0; i < 50 && !dropped; ++i) {
        Hop(core::Directions::up);
        // After the phase the hazard of this move sits in spawnedInstant until the next move.
        if (!spawner().spawnedInstant.empty()) dropped = spawner().spawnedInstant[0];
    }
    ASSERT_TRUE(dropped) << "no instant hazard in fifty moves";
    EXPECT_TRUE(dropped->activeSelf()) << "still there while the character stands on its tile";
    // Starts the next move by hand instead of through Hop, so that the hazard can be looked at
    // between leaving the tile and arriving on the next.
    core::Events::PlayerMoveEvent.direction = core::Directions::up;
    player().isMoving = true;
    core::EventManager::Broadcast(core::Events::PlayerMoveEvent);
    EXPECT_TRUE(dropped->activeSelf()) << "and while it moves on";
    // Puts the character on its target and sets the movement's goal to the same spot, so the next
    // frame counts as the arrival.
    player().object().SetPosition(grid().nextTile->position());
    player().baseMovement->desiredPosition = grid().nextTile->position().xy();
    Frames(1);
    EXPECT_FALSE(dropped->activeSelf()) << "cleared on reaching the tile after";
}

// The move is judged by the score before it and the arrival by the score after it. At 5 the move
// still draws from the easy set; arriving raises the score to 6, which belongs to the medium set.
TEST_F(Instant, AtScoreFiveTheMoveDrawsFromTheEasySetAndTheArrivalFromTheMedium) {
    // Fills all four lists with one template, so the name of any hazard placed tells which set it
    // came from.
    auto only = [&](const char* name) {
        auto set = std::make_shared<spawn::ObstaclesSet>();
        spawn::TemplateList one{e.FindTemplate(name)};
        set->staticEnemies = set->instantEnemies = set->movingEnemies = set->diagonalEnemies = one;
        return std::shared_ptr<const spawn::ObstaclesSet>(set);
    };
    flow().score = 5;
    world::Tile* next = nullptr;
    do {
        CallOff();
        grid().SpawnTile(core::Directions::up);
        next = grid().nextTile->GetComponent<world::Tile>();
        // Set anew on every try, after SpawnTile has given the next tile and before SpawnInstant
        // draws from it.
        next->easyObstaclesSet = only("Spikes");
        next->mediumObstaclesSet = only("Stone");
        spawner().SpawnInstant(core::Directions::up);
    } while (spawner().spawnedInstant.empty());
    EXPECT_EQ(spawner().spawnedInstant[0]->name, "Spikes");
    player().object().SetPosition(grid().nextTile->position());
    player().baseMovement->desiredPosition = grid().nextTile->position().xy();
    Frames(1);
    ASSERT_EQ(flow().score, 6);
    // Point 1 is looked at because an ordinary tile always gets a moving hazard there, so the
    // outcome does not hang on a draw.
    EXPECT_EQ(AtPoint(1), "Stone") << "the fill of the same tile draws from its medium set";
}

// The scripted fill of the first run.
struct TutorialCase {
    int step;
    int star;                  // point of the star, -1 for none
    int ability;               // point of the ability pick-up, -1 for none
    std::vector<int> hazards;  // points of the moving hazards
    // If false, the step must leave the exit direction as it was.
    bool exitTowardsPoint0;
};

class TutorialFill : public RunFixture, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialFill, PlacesTheStepsItemsOnTheAuthoredPoints) {
    const TutorialCase& c = GetParam();
    // Has to be set before StartRun, so that the run begins as a first run.
    main->tutorialCompleted = false;
    StartRun();
    world::Tile& tile = currentTile();
    // The authored order is kept: up, down, right, left.
    const char* authored[] = {"SpawnPointUp", "SpawnPointDown", "SpawnPointRight",
                              "SpawnPointLeft"};
    // The cases name points by index, which works only while the list is not shuffled: 0 is up, 1
    // down, 2 right and 3 left.
    for (size_t k = 0; k < 4; ++k) ASSERT_EQ(tile.spawnPoints[k]->name, authored[k]);
    EXPECT_EQ(spawner().spawnPoints, &tile.spawnPoints);

    PinObstacles(e, tile);
    flow().tutorialStep = c.step;
    // Marker values again: the direction shows whether the step wrote one, and input starts closed
    // so that its opening can be seen.
    grid().exitDirection = {0.6f, 0.8f};
    player().canHandleInput = false;
    spawner().Spawn();
    for (int k = 0; k < 4; ++k) {
        std::string at = At(spawner().spawnedObjects, *tile.spawnPoints[k]);
        const bool hazard = std::count(c.hazards.begin(), c.hazards.end(), k) > 0;
        if (k == c.star)
            EXPECT_EQ(at, "Coin") << k;
        else if (k == c.ability)
            EXPECT_TRUE(kAbilityNames.count(at)) << k << ": " << at;
        else if (hazard)
            EXPECT_EQ(at, kMovingPick) << k;
        else
            EXPECT_EQ(at, "") << k;
    }
    // Point 0 is the upper one, so the direction towards it is straight up. Steps 3 and -1 place
    // nothing and keep the marker.
    const Vec2 exit = c.exitTowardsPoint0 ? core::Directions::up : Vec2{0.6f, 0.8f};
    EXPECT_EQ(grid().exitDirection, exit);
    EXPECT_TRUE(player().canHandleInput) << "every step opens input";
    EXPECT_TRUE(spawner().spawnedInstant.empty());
    Hop(core::Directions::up);
    EXPECT_TRUE(spawner().spawnedInstant.empty()) << "no instant hazard in the first run";
}

// Step 2, for example, puts the star on the right, the ability pick-up below and hazards above and
// on the left. Steps 0 and 1 have no ability and put hazards on the three points the star leaves.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialFill,
                         ::testing::Values(TutorialCase{0, 0, -1, {1, 2, 3}, true},
                                           TutorialCase{1, 3, -1, {0, 1, 2}, true},
                                           TutorialCase{2, 2, 1, {0, 3}, true},
                                           TutorialCase{3, -1, -1, {}, false},
                                           TutorialCase{-1, -1, -1, {}, false}));

TEST_F(Fill, TheTwoPlacementsNoRuleCallsPlaceWhatTheySay) {
    spawner().Spawn();
    // Empties the list of the fill, so the count below is of corner hazards alone.
    spawner().DestroySpawned();
    spawner().diagonalSpawnPoints = &currentTile().diagonalSpawnPoints;
    spawner().SpawnDiagonal();
    ASSERT_EQ(spawner().spawnedObjects.size(), 4u) << "one hazard on each corner";
    for (const auto& corner : currentTile().diagonalSpawnPoints)
        EXPECT_NE(At(spawner().spawnedObjects, *corner), "");

    spawner().DestroySpawned();
    // All corners but the last. With three points the spawner places nothing at all and logs that
    // it needs four. The list is a local one and has to outlive the call, as the spawner only
    // points to it.
    spawn::PointList three(currentTile().diagonalSpawnPoints.begin(),
                           currentTile().diagonalSpawnPoints.end() - 1);
    spawner().diagonalSpawnPoints = &three;
    engine::LogCapture log;
    spawner().SpawnDiagonal();
    EXPECT_TRUE(spawner().spawnedObjects.empty());
    EXPECT_TRUE(log.Contains("four diagonal spawn points"));

    const Vec2 at{40.f, 40.f};
    spawner().SpawnToTest(*e.FindTemplate("Stone"), at);
    EXPECT_TRUE(spawner().spawnedObjects.empty()) << "recorded nowhere";
    bool placed = false;
    // The object is not in the spawner's list, so it is looked for among the children of the
    // pool's object. Name, active state and exact position must all match, since other Stones may
    // be in stock there.
    const engine::SceneObject& stock = e.Find<core::PoolManager>()->object();
    for (size_t i = 0; i < stock.childCount(); ++i)
        placed |= stock.child(i).name == "Stone" && stock.child(i).activeSelf() &&
                  stock.child(i).position().xy() == at;
    EXPECT_TRUE(placed);
}
