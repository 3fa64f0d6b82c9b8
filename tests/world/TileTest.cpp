/*
 * Checks single tiles as the pool hands them out and takes them back: the diagonal count, the
 * decoration and the spawn points. A spawned tile lays a decoration at its own position, which is
 * found by that position among the pool object's active children. Giving the tile back takes the
 * decoration out of play and, for a diagonal tile, lowers the grid's count by one.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "WorldScene.h"
#include "host/engine/Log.h"
#include "spawn/RandomObjectSpawner.h"

using engine::SceneObject;
using engine::Vec2;
using worldtest::kFrame;
using worldtest::WorldScene;

namespace {

// The decoration in play standing on `tile`, or null.
SceneObject* DecorationOn(const WorldScene& s, const SceneObject& tile) {
    // Positions are compared exactly and the first match wins, so two tiles in play must not share
    // a spot.
    const SceneObject& p = *s.parts.poolObject;
    for (size_t i = 0; i < p.childCount(); ++i) {
        SceneObject& c = p.child(i);
        if (c.activeSelf() && c.name.rfind("Deco", 0) == 0 &&
            c.position().xy() == tile.position().xy())
            return &c;
    }
    return nullptr;
}

}  // namespace

struct GiveBackCase {
    const char* tile;
    int change;
};

void PrintTo(const GiveBackCase& c, std::ostream* os) {
    *os << c.tile;
}

class TileGivenBack : public ::testing::TestWithParam<GiveBackCase> {};

TEST_P(TileGivenBack, LowersTheDiagonalCountOnlyForADiagonalTileThatWasInPlay) {
    WorldScene s;
    s.Lay();
    SceneObject* t = s.pool.Spawn(*s.templates.Find(GetParam().tile), {40.f, 40.f});
    ASSERT_NE(t, nullptr);
    s.e.Frame(kFrame);  // its first frame: it finds the grid
    // Starting from 1 keeps the two outcomes apart: a diagonal tile leaves 0, an ordinary one
    // leaves 1.
    s.grid.tilesHistory[world::TileTypes::Diagonal] = 1;
    s.pool.DestroySpawned(*t);
    EXPECT_EQ(s.grid.tilesHistory[world::TileTypes::Diagonal], 1 + GetParam().change);
}

INSTANTIATE_TEST_SUITE_P(Tile, TileGivenBack,
                         ::testing::Values(GiveBackCase{"MeadowDiagonalTile", -1},
                                           GiveBackCase{"AutumnDiagonalTile", -1},
                                           GiveBackCase{"MeadowTile", 0},
                                           GiveBackCase{"AutumnTile", 0}),
                         [](const auto& info) { return std::string(info.param.tile); });

TEST(Tile, MakingTheStockLeavesTheDiagonalCountAlone) {
    engine::Engine e;
    const content::Templates& lib = content::TemplatesFor(e);
    content::GameWorld w = content::BuildGameWorld(e, lib);
    w.tileManager->tilesHistory[world::TileTypes::Diagonal] = 0;
    e.Frame(kFrame);  // every diagonal copy is made and deactivated here
    // Without a diagonal copy in the stock, the unchanged count would prove nothing.
    ASSERT_GT(w.pool->GetObjectsByName("MeadowDiagonalTile")->size(), 0u);
    EXPECT_EQ(w.tileManager->tilesHistory[world::TileTypes::Diagonal], 0);
    core::EventManager::RemoveAllListeners();
}

TEST(Tile, LaysAFreshDecorationEachTimeItIsHandedOut) {
    WorldScene s;
    const SceneObject& meadow = *s.templates.Find("MeadowTile");
    // Take the whole stock, so that the one given back is the next one handed out.
    std::vector<SceneObject*> all;
    // Each tile lands 4 units further right, at (0, 0), (4, 0), (8, 0) and so on, so a decoration
    // can be matched to one tile by position.
    while (s.Free("MeadowTile") > 0)
        all.push_back(s.pool.Spawn(meadow, {float(all.size()) * 4.f, 0.f}));
    SceneObject* t = all[3];
    SceneObject* first = DecorationOn(s, *t);
    ASSERT_NE(first, nullptr);

    s.pool.DestroySpawned(*t);
    EXPECT_FALSE(first->activeSelf()) << "the tile takes its decoration out of play with it";
    // The queue was empty before t went back, so the pool has no other tile to hand out.
    EXPECT_EQ(s.pool.Spawn(meadow, {-20.f, 8.f}), t);
    SceneObject* second = DecorationOn(s, *t);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->position().xy(), Vec2(-20.f, 8.f));
}

TEST(Tile, SpawnPointsOfACopyAreItsOwnMarkers) {
    WorldScene s;
    SceneObject* t = s.pool.Spawn(*s.templates.Find("AutumnDiagonalTile"), {8.f, -4.f});
    world::Tile& tile = WorldScene::TileOf(t);
    ASSERT_EQ(tile.GetSpawnPoints().size(), 4u);
    ASSERT_EQ(tile.GetDiagonalSpawnPoints().size(), 4u);
    // A copy still pointing at its template's markers would show another parent here.
    for (const auto& p : tile.GetSpawnPoints()) EXPECT_EQ(p->parent(), t);
    for (const auto& p : tile.GetDiagonalSpawnPoints()) EXPECT_EQ(p->parent(), t);
    ASSERT_TRUE(tile.flowers.alive());
    EXPECT_EQ(tile.flowers->object().parent(), t);
}
