/*
 * Tests the three group spawners, each of which places several objects when it is itself handed
 * out of the pool. The shared fixture builds a template carrying one spawner, a test spawns that
 * template at a chosen point, then reads the spawner's spawnedObjects for the names, order and
 * positions of what was placed. Where the choice is random, many draws are counted against a
 * tolerance. The last suite runs all three spawners through the same cycle: handing the spawner
 * back must return its group and empty its record before it is used again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "spawn/IntervalSpawner.h"
#include "spawn/SpawnFewOnLine.h"
#include "spawn/StaticEnemy.h"
#include "tests/support/HazardBench.h"

using engine::SceneObject;
using engine::Vec2;
using hazardtest::HazardBench;

namespace {

// The initialisers of hazard and star call b, and members are built in declaration order, so b has
// to stay above them.
struct Groups : ::testing::Test {
    HazardBench b;
    SceneObject& hazard = b.Template("Thorns", 40);
    SceneObject& star = b.Template("StaticCoin", 40);

    // Distances are measured from the spawner towards the tile's centre, so a negative one lies on
    // the far side of the spawner. The settings must be on the template before the first spawn,
    // since the tests read what the spawned object has placed.
    spawn::StaticEnemy& Pair(SceneObject& t, float front, float back) {
        auto& s = t.AddComponent<spawn::StaticEnemy>();
        s.staticEnemy = {&hazard};
        s.collectableItem = {&star};
        s.frontPosDistance = front;
        s.backPosDistance = back;
        return s;
    }
    // The star stands first in the list on purpose: the row tests expect the whole row to be made
    // of the first template, so a hazard turning up would show a wrong pick.
    spawn::IntervalSpawner& Row(SceneObject& t, int count, float spacing, float noise) {
        auto& s = t.AddComponent<spawn::IntervalSpawner>();
        s.objectsToSpawn = {&star, &hazard};
        s.objectsCount = count;
        s.distanceBetweenObjects = spacing;
        s.noise = noise;
        return s;
    }
    // Unlike the pair's, these distances count outwards from the tile's centre, wherever the
    // spawner itself stands on that side.
    spawn::SpawnFewOnLine& Line(SceneObject& t, float front, float back) {
        auto& s = t.AddComponent<spawn::SpawnFewOnLine>();
        s.frontObj = {&star};
        s.backObj = {&hazard};
        s.frontDistanceFromCenter = front;
        s.backDistanceFromCenter = back;
        return s;
    }
};

}  // namespace

TEST_F(Groups, APairWithBothDistancesAtOnePlacesThePickUpFirstOnTheSameSpot) {
    SceneObject& t = b.Template("Pair");
    Pair(t, 1.f, 1.f);
    // Right of the tile being moved to: the line runs left, towards its centre.
    SceneObject& o = b.Spawn(t, {2.5f, 4.f});
    const auto& placed = o.GetComponent<spawn::StaticEnemy>()->spawnedObjects;
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->name, "StaticCoin");
    EXPECT_EQ(placed[1]->name, "Thorns");
    // 2.5 less the distance of 1 gives x = 1.5, and y stays at the spawner's 4. Both objects share
    // the spot because front and back are equal, so a random swap cannot change the result.
    EXPECT_EQ(placed[0]->position().xy(), Vec2(1.5f, 4.f));
    EXPECT_EQ(placed[1]->position().xy(), Vec2(1.5f, 4.f));
}

TEST_F(Groups, APairSwapsItsSpotsAtRandomAndFallsBackToTheTileStoodOn) {
    SceneObject& t = b.Template("Pair", 2);
    Pair(t, 0.f, -1.5f);
    int pickUpNear = 0;
    constexpr int kDraws = 400;
    for (int i = 0; i < kDraws; ++i) {
        SceneObject& o = b.Spawn(t, {0.f, 5.5f});  // above the tile moved to
        const auto& placed = o.GetComponent<spawn::StaticEnemy>()->spawnedObjects;
        ASSERT_EQ(placed.size(), 2u);
        // The record keeps the pick-up at index 0 even when the spots are swapped, so only the
        // positions tell which way the draw went. From y = 5.5 the line runs down: distance 0
        // gives 5.5 and distance -1.5 gives 5.5 + 1.5 = 7.
        const float starY = placed[0]->position().y, hazardY = placed[1]->position().y;
        EXPECT_TRUE((starY == 5.5f && hazardY == 7.f) || (starY == 7.f && hazardY == 5.5f));
        pickUpNear += starY == 5.5f;
        // Giving the spawner back returns its pair as well, so 400 draws do not pile up objects in
        // play.
        b.pool.DestroySpawned(o);
    }
    // An even swap gives about 200 of 400 with a standard deviation of 10, so a margin of 60
    // leaves room for chance but still catches a fixed or lopsided choice.
    EXPECT_NEAR(pickUpNear, kDraws / 2, 60);
    // Placed by an arrival fill there is no tile being moved to: the line runs to the centre of
    // the tile stood on.
    b.grid.nextTile.Reset();
    SceneObject& o = b.Spawn(t, {1.5f, 0.f});
    const auto& placed = o.GetComponent<spawn::StaticEnemy>()->spawnedObjects;
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->position().y, 0.f);
    // The centre now lies to the left of x = 1.5, so distance 0 gives 1.5 and distance -1.5 gives
    // 3. Either is right, as the swap is still random.
    EXPECT_TRUE(placed[0]->position().x == 1.5f || placed[0]->position().x == 3.f);
}

TEST_F(Groups, ARowOfNoneOrFewerPlacesNothing) {
    SceneObject& none = b.Template("RowOfNone");
    Row(none, 0, 1.f, 0.f);
    SceneObject& negative = b.Template("RowBelowNone");
    Row(negative, -2, 1.f, 0.f);
    for (SceneObject* t : {&none, &negative}) {
        SceneObject& o = b.Spawn(*t, {0.f, 1.5f});
        EXPECT_TRUE(o.GetComponent<spawn::IntervalSpawner>()->spawnedObjects.empty());
    }
    EXPECT_TRUE(b.InPlay("StaticCoin").empty());
}

// One placing of a row: where the spawner stands, which tile it aims at, and the two axes its
// objects are measured along.
struct RowCase {
    const char* name;
    Vec2 at;
    bool instant;
    Vec2 along;     // unit direction of the row
    Vec2 sideways;  // the axis of the jitter
};

class RowLine : public Groups, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowLine, RunsFromTheSpawnerTowardsTheCentreJitteredAcrossTheLine) {
    const RowCase& c = GetParam();
    SceneObject& t = b.Template("Row", 8);
    // Row returns the component by reference, so isInstant is set on the template itself before
    // anything is spawned from it.
    Row(t, 3, 1.5f, 0.4f).isInstant = c.instant;
    bool jittered = false;
    for (int round = 0; round < 20; ++round) {
        SceneObject& o = b.Spawn(t, c.at);
        const auto& row = o.GetComponent<spawn::IntervalSpawner>()->spawnedObjects;
        ASSERT_EQ(row.size(), 3u);
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_EQ(row[i]->name, "StaticCoin") << "always the first template";
            // The offset from the spawner is split by dot products into a part along the row and a
            // part across it. For the vertical case the three objects lie at 0, 1.5 and 3 along,
            // which is y = -4.5, -3 and -1.5, while x may stray by up to 0.4.
            const Vec2 rel = row[i]->position().xy() - c.at;
            const float along = rel.x * c.along.x + rel.y * c.along.y;
            const float across = rel.x * c.sideways.x + rel.y * c.sideways.y;
            EXPECT_NEAR(along, 1.5f * static_cast<float>(i), 1e-5f);
            EXPECT_LE(std::abs(across), 0.4f);
            // The bound above would also hold with no jitter at all, so one visible offset among
            // the 60 objects is required as well.
            jittered |= std::abs(across) > 0.01f;
        }
        b.pool.DestroySpawned(o);
    }
    EXPECT_TRUE(jittered);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RowLine,
    ::testing::Values(RowCase{"Vertical", {0.f, -4.5f}, false, {0, 1}, {1, 0}},
                      RowCase{"Horizontal", {4.5f, 0.f}, false, {-1, 0}, {0, 1}},
                      RowCase{"InstantHorizontal", {-4.5f, 4.f}, true, {1, 0}, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Groups, ALineWithEqualDistancesPlacesItsSingleObjectAlwaysThere) {
    SceneObject& t = b.Template("Line", 2);
    Line(t, 2.f, 2.f);
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = b.Spawn(t, {-1.5f, 0.f});
        const auto& placed = o.GetComponent<spawn::SpawnFewOnLine>()->spawnedObjects;
        ASSERT_FALSE(placed.empty());
        // The centre is at x = 0, so distance 2 on the left side gives -2 although the spawner
        // stands at -1.5. The last entry is read because the random choice may have placed one
        // object or two.
        EXPECT_EQ(placed.back()->position().xy(), Vec2(-2.f, 0.f));
        b.pool.DestroySpawned(o);
    }
}

TEST_F(Groups, ALinePlacesAPairThreeTimesInTenElseOneObjectBetweenItsDistances) {
    SceneObject& t = b.Template("Line", 2);
    // With isInstant set the line is measured from the tile moved to, centred at y = 4, so
    // distances 1 and 3 give y = 5 and y = 7.
    Line(t, 1.f, 3.f).isInstant = true;
    int pairs = 0;
    constexpr int kDraws = 2000;
    for (int i = 0; i < kDraws; ++i) {
        SceneObject& o = b.Spawn(t, {0.f, 5.5f});  // above the tile moved to
        const auto& placed = o.GetComponent<spawn::SpawnFewOnLine>()->spawnedObjects;
        if (placed.size() == 2) {
            ++pairs;
            EXPECT_EQ(placed[0]->name, "StaticCoin");
            EXPECT_EQ(placed[0]->position().xy(), Vec2(0.f, 5.f));
            EXPECT_EQ(placed[1]->position().xy(), Vec2(0.f, 7.f));
        } else {
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_EQ(placed[0]->name, "Thorns");
            EXPECT_EQ(placed[0]->position().x, 0.f);
            EXPECT_GE(placed[0]->position().y, 5.f);
            EXPECT_LE(placed[0]->position().y, 7.f);
        }
        b.pool.DestroySpawned(o);
    }
    // Three in ten of 2000 is 600, with a standard deviation of about 20, so 70 either way allows
    // for chance.
    EXPECT_NEAR(pairs, kDraws * 3 / 10, 70);
}

struct ReturnCase {
    const char* name;
    std::function<void(Groups&, SceneObject&)> make;
    // Returns a reference because the test looks at the same list again after the spawner has been
    // handed back; a copy would still hold the old group.
    std::function<const spawn::PlacedList&(SceneObject&)> list;
};

class GivingBack : public Groups, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(GivingBack, DisablingTheSpawnerReturnsItsWholeGroupAndEmptiesItsRecord) {
    SceneObject& t = b.Template("Spawner", 2);
    GetParam().make(*this, t);
    SceneObject& o = b.Spawn(t, {1.5f, 4.f});
    const spawn::PlacedList& placed = GetParam().list(o);
    ASSERT_FALSE(placed.empty());
    // The objects are noted separately, since the record is emptied when the spawner goes back and
    // could no longer say which ones to check.
    std::vector<SceneObject*> group;
    for (const auto& h : placed) group.push_back(h.Get());
    const size_t inPlay = b.InPlay("Thorns").size() + b.InPlay("StaticCoin").size();
    EXPECT_EQ(inPlay, group.size());
    b.pool.DestroySpawned(o);
    for (SceneObject* g : group) EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(b.InPlay("Thorns").empty() && b.InPlay("StaticCoin").empty());
    // Handed out again it starts a new group of its own.
    SceneObject& again = b.Spawn(t, {1.5f, 4.f});
    const spawn::PlacedList& fresh = GetParam().list(again);
    ASSERT_FALSE(fresh.empty());
    // Equal counts show that nothing of the first group is still in play beside the new one.
    EXPECT_EQ(b.InPlay("Thorns").size() + b.InPlay("StaticCoin").size(), fresh.size());
}

INSTANTIATE_TEST_SUITE_P(
    Spawners, GivingBack,
    ::testing::Values(
        ReturnCase{"Pair", [](Groups& g, SceneObject& t) { g.Pair(t, 0.f, 1.f); },
                   [](SceneObject& o) -> const spawn::PlacedList& {
                       return o.GetComponent<spawn::StaticEnemy>()->spawnedObjects;
                   }},
        ReturnCase{"Row", [](Groups& g, SceneObject& t) { g.Row(t, 4, 1.f, 0.2f); },
                   [](SceneObject& o) -> const spawn::PlacedList& {
                       return o.GetComponent<spawn::IntervalSpawner>()->spawnedObjects;
                   }},
        ReturnCase{"Line", [](Groups& g, SceneObject& t) { g.Line(t, 1.f, 2.f).isInstant = true; },
                   [](SceneObject& o) -> const spawn::PlacedList& {
                       return o.GetComponent<spawn::SpawnFewOnLine>()->spawnedObjects;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });
