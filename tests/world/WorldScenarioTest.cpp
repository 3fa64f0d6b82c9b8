/*
 * Walks the grid through a hundred random moves for several seeds on both maps and checks along
 * the way that nothing is lost, doubled or newly created. CheckBlock runs twice per move: before
 * the phase, when the three tiles left behind are still in play, and after it, when only the block
 * remains. It compares three views of the same tiles: the grid's cells, the pool's queues and the
 * active objects.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "WorldScene.h"
#include "core/Directions.h"
#include "spawn/RandomObjectSpawner.h"

using engine::SceneObject;
using engine::Vec2;
using worldtest::kFrame;
using worldtest::WorldScene;

namespace {

struct Walk {
    const char* map;
    std::uint64_t seed;
};

void PrintTo(const Walk& w, std::ostream* os) {
    *os << w.map << " seed " << w.seed;
}

class RandomWalk : public ::testing::TestWithParam<Walk> {
  protected:
    WorldScene s{GetParam().map, GetParam().seed};
    std::vector<std::string> tileNames, decorationNames;

    void SetUp() override {
        bool second = std::string(GetParam().map) == "map2";
        tileNames = second ? std::vector<std::string>{"AutumnTile", "AutumnDiagonalTile"}
                           : std::vector<std::string>{"MeadowTile", "MeadowDiagonalTile"};
        // The names come from the ordinary tile's template alone, so a diagonal tile's decoration
        // is counted only if it bears one of them.
        for (const auto& d : WorldScene::TileOf(s.templates.Find(tileNames[0])).flowers->objects)
            decorationNames.push_back(d->name);
    }

    // The block stands whole around `centre`, every lent tile is on it or in its queue, and
    // each tile in play carries one decoration.
    void CheckBlock(const SceneObject* centre, size_t tilesInPlay, int move) {
        SCOPED_TRACE("after move " + std::to_string(move));
        // A failed ASSERT leaves only this function, not the test; the walk itself stops through
        // HasFailure.
        ASSERT_NE(centre, nullptr);
        ASSERT_EQ(s.grid.tilesMap[1][1].Get(), centre);
        std::set<const SceneObject*> block;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                const SceneObject* t = s.grid.tilesMap[size_t(r)][size_t(c)].Get();
                ASSERT_NE(t, nullptr);
                EXPECT_TRUE(t->activeSelf());
                EXPECT_EQ(t->position().xy(),
                          centre->position().xy() + Vec2(float(c - 1) * s.d, float(1 - r) * s.d));
                block.insert(t);
            }
        EXPECT_EQ(block.size(), 9u);

        size_t inPlay = 0, diagonals = 0;
        for (const std::string& name : tileNames) {
            std::vector<SceneObject*> active = s.InPlay(name);
            inPlay += active.size();
            const core::PoolManager::Queue& free = *s.pool.GetObjectsByName(name);
            int stock = name.find("Diagonal") != std::string::npos ? content::kDiagonalTileStock
                                                                   : content::kOrdinaryTileStock;
            // A copy is either active or waiting in its queue, so the two must add up to the
            // stock; less means one was lost, more that one is in both.
            EXPECT_EQ(active.size() + free.size(), size_t(stock)) << name;
            for (size_t i = 0; i < free.size(); ++i) EXPECT_FALSE(free[i]->activeSelf());
            for (SceneObject* t : active) {
                diagonals += WorldScene::IsDiagonal(t);
                // With 12 in play, three tiles are rightly outside the block, so this holds only
                // after the phase.
                if (tilesInPlay == 9) {
                    EXPECT_TRUE(block.count(t)) << "a tile in play off the block";
                }
            }
        }
        EXPECT_EQ(inPlay, tilesInPlay);
        EXPECT_LE(diagonals, 2u);
        EXPECT_EQ(s.grid.tilesHistory[world::TileTypes::Diagonal], int(diagonals));

        size_t decorations = 0;
        for (const std::string& name : decorationNames)
            for (SceneObject* d : s.InPlay(name)) {
                ++decorations;
                bool onATile = false;
                for (const std::string& tn : tileNames)
                    for (SceneObject* t : s.InPlay(tn))
                        onATile |= t->position().xy() == d->position().xy();
                EXPECT_TRUE(onATile) << d->name << " left behind";
            }
        // One decoration per tile: 12 during travel, 9 after the phase.
        EXPECT_EQ(decorations, tilesInPlay);
    }
};

}  // namespace

TEST_P(RandomWalk, AHundredMovesKeepTheBlockWholeAndCreateNothing) {
    s.Lay();
    // Read after the first block is laid, so that the making of the stock does not count.
    const uint64_t created = s.e.objectsCreated();
    const uint64_t destroyed = s.e.objectsDestroyed();
    const Vec2 moves[] = {core::Directions::up, core::Directions::down, core::Directions::left,
                          core::Directions::right};
    CheckBlock(s.grid.GetCurrentTile(), 9, 0);
    for (int move = 1; move <= 100; ++move) {
        SceneObject* leaving = s.grid.GetCurrentTile();
        // The scene's seeded generator picks the index, from 0 to 3, so a run can be repeated from
        // its map and seed.
        s.Move(moves[s.e.random().Range(0, 4)]);
        // while the character travels, the tile being left is at the block's edge
        SceneObject* next = s.grid.GetNextTile();
        CheckBlock(next, 12, move);
        EXPECT_EQ(s.grid.GetCurrentTile(), leaving);
        EXPECT_EQ(Distance(leaving->position().xy(), next->position().xy()), s.d);
        // Zero to two extra frames pass here, so the phase is tried after travels of different
        // length.
        for (int f = s.e.random().Range(0, 3); f > 0; --f) s.e.Frame(kFrame);
        s.Phase();
        EXPECT_EQ(s.grid.GetCurrentTile(), next);
        EXPECT_FALSE(s.grid.nextTile.alive());
        EXPECT_TRUE(s.grid.toDestroy.empty());
        CheckBlock(next, 9, move);
        // The state carries over between moves, so one failure could repeat through the rest of
        // the walk.
        if (HasFailure()) break;
    }
    EXPECT_EQ(s.e.objectsCreated(), created) << "everything on the tiles comes from the stock";
    EXPECT_EQ(s.e.objectsDestroyed(), destroyed);
}

INSTANTIATE_TEST_SUITE_P(World, RandomWalk,
                         ::testing::Values(Walk{"map1", 1}, Walk{"map1", 2}, Walk{"map1", 3},
                                           Walk{"map2", 4}, Walk{"map2", 5}));
