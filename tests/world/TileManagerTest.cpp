/*
 * Drives the tile grid through its first lay, moves and phases, and checks positions, tile kinds,
 * give-backs and the diagonal count. Cells are tilesMap[row][column], with row 0 at the top and
 * column 0 at the left. A move lays three tiles and shifts the block at once, but the three it
 * leaves stay active in toDestroy until the phase hands them to the pool. The grid is therefore
 * looked at both after Move and after Phase. Pointers taken before a move still identify the tiles
 * afterwards, since the cells change but the objects don't.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "WorldScene.h"
#include "core/Directions.h"
#include "host/engine/Log.h"

using core::Directions;
using engine::SceneObject;
using engine::Vec2;
using worldtest::WorldScene;

namespace {

// One letter per tile, in order, so a laid row can be compared as text: two diagonals and then an
// ordinary tile read "DDO". The pointers must not be null, because IsDiagonal reads the Tile
// component.
std::string Kinds(const std::vector<SceneObject*>& tiles) {
    std::string s;
    for (const SceneObject* t : tiles) s += WorldScene::IsDiagonal(t) ? 'D' : 'O';
    return s;
}

// The last three tiles a move laid, in the order the grid placed them.
std::vector<SceneObject*> Laid(const world::TileManager& g, Vec2 dir) {
    // Needs a block already laid, since the cells are indexed without a check. A direction that is
    // not up, down or left is taken as right.
    const auto& m = g.tilesMap;
    if (dir == Directions::up) return {m[0][0].Get(), m[0][1].Get(), m[0][2].Get()};
    if (dir == Directions::down) return {m[2][0].Get(), m[2][1].Get(), m[2][2].Get()};
    if (dir == Directions::left) return {m[0][0].Get(), m[1][0].Get(), m[2][0].Get()};
    return {m[0][2].Get(), m[1][2].Get(), m[2][2].Get()};
}

}  // namespace

TEST(TileGrid, FirstBlockIsNineOrdinaryTilesAroundTheOrigin) {
    WorldScene s;
    s.Lay();
    const float d = s.d;
    // Rows run from top to bottom, so y falls as the row index grows: cell [0][0] is at (-d, d)
    // and cell [2][2] at (d, -d).
    const Vec2 expected[3][3] = {
        {{-d, d}, {0, d}, {d, d}}, {{-d, 0}, {0, 0}, {d, 0}}, {{-d, -d}, {0, -d}, {d, -d}}};
    ASSERT_EQ(s.grid.tilesMap.size(), 3u);
    std::set<const SceneObject*> distinct;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const SceneObject* t = s.grid.tilesMap[size_t(r)][size_t(c)].Get();
            ASSERT_NE(t, nullptr);
            distinct.insert(t);
            EXPECT_EQ(t->position().xy(), expected[r][c]) << r << "," << c;
            EXPECT_EQ(t->name, "MeadowTile");
            EXPECT_TRUE(t->activeSelf());
        }
    EXPECT_EQ(distinct.size(), 9u);
    EXPECT_EQ(s.grid.GetCurrentTile(), s.grid.tilesMap[1][1].Get());
    EXPECT_EQ(s.grid.GetCurrentTilePosition(), Vec2(0, 0));
    EXPECT_FALSE(s.grid.nextTile.alive());
    EXPECT_EQ(s.grid.tilesHistory[world::TileTypes::Diagonal], 0);
}

TEST(TileGrid, MoveUpLaysARowOfTwoDiagonalAndOneOrdinaryAndKeepsTheOldRowUntilThePhase) {
    WorldScene s;
    s.Lay();
    const float d = s.d;
    // Taken before the move, because the shift brings this tile from [0][1] to the centre cell
    // [1][1].
    SceneObject* above = s.grid.tilesMap[0][1].Get();
    std::vector<SceneObject*> lowRow{s.grid.tilesMap[2][0].Get(), s.grid.tilesMap[2][1].Get(),
                                     s.grid.tilesMap[2][2].Get()};
    s.Move(Directions::up);

    EXPECT_EQ(s.grid.GetNextTile(), above);
    EXPECT_EQ(s.grid.GetNextTilePosition(), Vec2(0, d));
    EXPECT_EQ(s.grid.tilesMap[1][1].Get(), above);
    std::vector<SceneObject*> laid = Laid(s.grid, Directions::up);
    EXPECT_EQ(laid[0]->position().xy(), Vec2(-d, 2 * d));
    EXPECT_EQ(laid[1]->position().xy(), Vec2(0, 2 * d));
    EXPECT_EQ(laid[2]->position().xy(), Vec2(d, 2 * d));
    EXPECT_EQ(Kinds(laid), "DDO");
    EXPECT_EQ(laid[0]->name, "MeadowDiagonalTile");
    EXPECT_EQ(s.grid.tilesHistory[world::TileTypes::Diagonal], 2);
    // the tile being left sits at the edge of the block
    EXPECT_EQ(s.grid.tilesMap[2][1].Get(), s.grid.GetCurrentTile());

    ASSERT_EQ(s.grid.toDestroy.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(s.grid.toDestroy[i].Get(), lowRow[i]);
        EXPECT_TRUE(lowRow[i]->activeSelf()) << "given back only when the phase begins";
    }

    // The broadcast is what returns the old row: its tiles turn inactive, toDestroy empties and
    // the next tile becomes the current one.
    s.Phase();
    for (SceneObject* t : lowRow) EXPECT_FALSE(t->activeSelf());
    EXPECT_TRUE(s.grid.toDestroy.empty());
    EXPECT_EQ(s.grid.GetCurrentTile(), above);
    EXPECT_FALSE(s.grid.nextTile.alive());
    const core::PoolManager::Queue& free = *s.pool.GetObjectsByName("MeadowTile");
    EXPECT_TRUE(free.Contains(*lowRow[0]) && free.Contains(*lowRow[1]) &&
                free.Contains(*lowRow[2]));
}

struct MoveCase {
    const char* name;
    Vec2 dir;
};

// googletest finds this by argument-dependent lookup and prints it for a failing case instead of
// the raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class EveryMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(EveryMove, LaysBeyondTheNeighbourInPlacingOrderAndRecentres) {
    WorldScene s;
    s.Lay();
    const Vec2 dir = GetParam().dir;
    const float d = s.d;
    s.Move(dir);
    // The tile being left is at the origin, so moving left gives next = (-d, 0) and puts cell
    // [0][0] of the new block at (-2d, d).
    const Vec2 next = dir * d;
    EXPECT_EQ(s.grid.GetNextTilePosition(), next);
    // the block is a square of the pitch around the tile moved to
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(s.grid.tilesMap[size_t(r)][size_t(c)]->position().xy(),
                      next + Vec2(float(c - 1) * d, float(1 - r) * d))
                << r << "," << c;
    // left to right for a new row, top to bottom for a new column
    std::vector<SceneObject*> laid = Laid(s.grid, dir);
    for (size_t i = 0; i < 3; ++i) {
        // Offsets are in units of the pitch and relative to the tile moved to: for up the first is
        // (-1, 1), which puts the tile at (0, d) + (-d, d) = (-d, 2d).
        Vec2 offset = world::TileManager::itemsByDir(world::TileManager::dirToDirections(dir))[i];
        EXPECT_EQ(laid[i]->position().xy(), next + offset * d) << i;
    }
    EXPECT_EQ(Kinds(laid), "DDO");
    // the three given back at the phase are the far side from the move
    for (const auto& t : s.grid.toDestroy)
        EXPECT_EQ(engine::Dot(t->position().xy(), dir), -d)
            << t->position().x << "," << t->position().y;
}

INSTANTIATE_TEST_SUITE_P(TileGrid, EveryMove,
                         ::testing::Values(MoveCase{"up", Directions::up},
                                           MoveCase{"down", Directions::down},
                                           MoveCase{"left", Directions::left},
                                           MoveCase{"right", Directions::right}),
                         [](const auto& info) { return std::string(info.param.name); });

// The limit looks at the count when the move is made, and tiles are given back only at the phase.
// On the second step the count is still 2 while the right column is laid, giving OOO, and the
// phase then drops it to 1; the next move has room for one diagonal, giving DOO.
TEST(TileGrid, KeepsAtMostTwoDiagonalTilesAndLaysNewOnesAsSoonAsFewerAreInPlay) {
    WorldScene s;
    s.Lay();
    struct Step {
        Vec2 dir;
        const char* laid;  // kinds of the three tiles the move lays
        int afterPhase;    // diagonal tiles in play once the old ones are given back
    };
    // Up lays two diagonals at the top; right drops the left column and one of them; left
    // brings one back, first in its list; three moves up leave them behind.
    const Step steps[] = {
        {Directions::up, "DDO", 2},   {Directions::right, "OOO", 1}, {Directions::left, "DOO", 2},
        {Directions::up, "OOO", 2},   {Directions::up, "OOO", 2},    {Directions::up, "OOO", 0},
        {Directions::down, "DDO", 2},
    };
    int i = 0;
    for (const Step& step : steps) {
        s.Move(step.dir);
        EXPECT_EQ(Kinds(Laid(s.grid, step.dir)), step.laid) << "move " << i;
        s.Phase();
        EXPECT_EQ(s.grid.tilesHistory[world::TileTypes::Diagonal], step.afterPhase) << "move " << i;
        size_t diagonalsOnGrid = 0;
        for (const auto& row : s.grid.tilesMap)
            for (const auto& t : row) diagonalsOnGrid += WorldScene::IsDiagonal(t.Get());
        EXPECT_EQ(diagonalsOnGrid, size_t(step.afterPhase)) << "move " << i;
        ++i;
    }
}

struct MapCase {
    const char* map;
    const char* ordinary;
    const char* diagonal;
};

void PrintTo(const MapCase& c, std::ostream* os) {
    *os << '"' << c.map << '"';
}

class MapTiles : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapTiles, TheMapInPlayChoosesTheTemplates) {
    WorldScene s(GetParam().map);
    s.Lay();
    for (const auto& row : s.grid.tilesMap)
        for (const auto& t : row) EXPECT_EQ(t->name, GetParam().ordinary);
    // This move lays DDO, so index 0 holds the diagonal template's name and index 2 the ordinary
    // one's.
    s.Move(Directions::up);
    std::vector<SceneObject*> laid = Laid(s.grid, Directions::up);
    EXPECT_EQ(laid[0]->name, GetParam().diagonal);
    EXPECT_EQ(laid[2]->name, GetParam().ordinary);
}

// The map name is matched exactly: of these four only "map2" gives the autumn tiles, while "Map2"
// and the empty name get the meadow ones.
INSTANTIATE_TEST_SUITE_P(TileGrid, MapTiles,
                         ::testing::Values(MapCase{"map2", "AutumnTile", "AutumnDiagonalTile"},
                                           MapCase{"map1", "MeadowTile", "MeadowDiagonalTile"},
                                           MapCase{"", "MeadowTile", "MeadowDiagonalTile"},
                                           MapCase{"Map2", "MeadowTile", "MeadowDiagonalTile"}),
                         [](const auto& info) {
                             // googletest does not accept an empty test name, so the empty map
                             // gets a word of its own.
                             std::string n = info.param.map;
                             return n.empty() ? std::string("empty") : n;
                         });

struct ExitCase {
    Vec2 exit;
    int row, column;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << "exit (" << c.exit.x << ", " << c.exit.y << ")";
}

class ExitTile : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitTile, IsTheNeighbourInTheExitDirectionOrElseTheOneAbove) {
    WorldScene s;
    s.Lay();
    s.grid.exitDirection = GetParam().exit;
    const SceneObject* expected =
        s.grid.tilesMap[size_t(GetParam().row)][size_t(GetParam().column)].Get();
    EXPECT_EQ(s.grid.GetExitDirectionTile(), expected);
    // No move has been made, so there is no next tile and the exit tile stands in for it.
    EXPECT_EQ(s.grid.GetNextTileIfNotExist(), expected);
}

// (0.6, 0.8) has length 1 but lies on no axis, and (0, 0) has no direction; both end at cell
// [0][1], the tile above.
INSTANTIATE_TEST_SUITE_P(TileGrid, ExitTile,
                         ::testing::Values(ExitCase{{0, 1}, 0, 1}, ExitCase{{0, -1}, 2, 1},
                                           ExitCase{{-1, 0}, 1, 0}, ExitCase{{1, 0}, 1, 2},
                                           ExitCase{{0.6f, 0.8f}, 0, 1}, ExitCase{{0, 0}, 0, 1}));

TEST(TileGrid, AnotherDirectionOnlyPointsTheNextTileAtTheOneAbove) {
    WorldScene s;
    s.Lay();
    auto before = s.grid.tilesMap;
    s.Move({1.f, 1.f});
    EXPECT_EQ(s.grid.GetNextTile(), s.grid.tilesMap[0][1].Get());
    EXPECT_EQ(s.grid.tilesMap, before);
    EXPECT_TRUE(s.grid.toDestroy.empty());
    EXPECT_EQ(s.grid.tilesHistory[world::TileTypes::Diagonal], 0);
}

TEST(TileGrid, TooSmallAStockIsReportedAndLaysNothing) {
    // Eight ordinary tiles cannot make a block.
    engine::Engine e;
    const content::Templates& lib = content::TemplatesFor(e);
    content::GameWorld w = content::BuildGameWorld(e, lib);
    // The count must be lowered before the first frame, which makes the stock; WorldScene's
    // constructor runs that frame itself, so the world is built by hand here.
    for (auto& entry : w.pool->pool)
        if (entry.objectTemplate->name == "MeadowTile") entry.count = 8;
    e.Frame(worldtest::kFrame);
    engine::LogCapture log;
    w.tileManager->InitialSpawn();
    EXPECT_TRUE(log.Contains("\"MeadowTile\"")) << log.text();
    EXPECT_TRUE(w.tileManager->tilesMap.empty());
    // All eight are still in the queue, so the failed attempt keeps none of them.
    EXPECT_EQ(w.pool->GetObjectsByName("MeadowTile")->size(), 8u);
    w.tileManager->SpawnTile(Directions::up);  // no block: reported, nothing else
    EXPECT_TRUE(log.Contains("before the first block"));
    e.Frame(worldtest::kFrame);
    // WorldScene does this in its destructor; here the listeners must be dropped by hand, or they
    // would stay for the next test.
    core::EventManager::RemoveAllListeners();
}
