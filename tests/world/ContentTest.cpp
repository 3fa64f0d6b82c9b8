/*
 * Checks the built-in templates against what other code takes for granted about them: where a
 * tile's spawn points lie, what its decoration spawner holds and whether the art files exist.
 * TileTemplate runs its checks once for each tile name, reading the template itself and not a copy
 * placed in a scene. The last test goes through the whole library and shows that it belongs to one
 * engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WorldScene.h"
#include "content/Art.h"
#include "core/Directions.h"
#include "spawn/RandomObjectSpawner.h"

using engine::SceneObject;
using engine::Vec2;

namespace {
// These names also become the test names, so each must be unique and made of characters that
// GoogleTest accepts there.
const char* const kTileTemplates[] = {"MeadowTile", "MeadowDiagonalTile", "AutumnTile",
                                      "AutumnDiagonalTile"};
}

// Each member is initialised from the one before it, so their order of declaration matters.
class TileTemplate : public ::testing::TestWithParam<const char*> {
  protected:
    engine::Engine e;
    const content::Templates& lib = content::TemplatesFor(e);
    const SceneObject& t = *lib.Find(GetParam());
    const world::Tile& tile = *t.GetComponent<world::Tile>();
};

TEST_P(TileTemplate, SidePointsAreAuthoredForTheFirstRunScript) {
    // The first run places its star on point 0, then 3, then 2, and asks for up, left, right.
    ASSERT_GE(tile.spawnPoints.size(), 4u);
    // Normalizing drops the distance, so this compares direction alone; the loop below checks the
    // distance.
    auto side = [&](size_t i) {
        return engine::Normalized(tile.spawnPoints[i]->localPosition.xy());
    };
    EXPECT_EQ(side(0), core::Directions::up) << "the exit";
    EXPECT_EQ(side(1), core::Directions::down);
    EXPECT_EQ(side(2), core::Directions::right);
    EXPECT_EQ(side(3), core::Directions::left);
    for (const auto& p : tile.spawnPoints) {
        // A local position is relative to the parent, so it measures the offset from the tile only
        // if the point is its direct child.
        EXPECT_EQ(p->parent(), &t);
        EXPECT_FLOAT_EQ(p->localPosition.xy().Length(), content::kSpawnPointOffset);
    }
}

TEST_P(TileTemplate, DiagonalPointsSitOnTheFourCorners) {
    ASSERT_EQ(tile.diagonalSpawnPoints.size(), 4u);
    for (const auto& p : tile.diagonalSpawnPoints) {
        Vec2 v = p->localPosition.xy();
        // The offset applies to each axis, so a corner point lies about 1.41 times as far out as a
        // side point.
        EXPECT_FLOAT_EQ(std::abs(v.x), content::kSpawnPointOffset);
        EXPECT_FLOAT_EQ(std::abs(v.y), content::kSpawnPointOffset);
    }
}

TEST_P(TileTemplate, HasADecorationSpawnerOfStockedTemplatesAndItsArtExists) {
    ASSERT_TRUE(tile.flowers.alive());
    EXPECT_NE(tile.flowers->object().GetComponent<spawn::RandomObjectSpawner>(), nullptr);
    EXPECT_FALSE(tile.flowers->objects.empty());
    worldtest::WorldScene s;
    for (const auto& d : tile.flowers->objects) {
        ASSERT_TRUE(d.alive());
        EXPECT_GE(s.Free(d->name), 12u) << d->name << ": at least one per tile in play";
    }
    EXPECT_GT(s.Free(GetParam()), 0u);
    const content::Art* art = t.GetComponent<content::Art>();
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(LEAFHOP_CONTENT_DIR) / "art" / art->spriteName()))
        << art->spriteName();
}

INSTANTIATE_TEST_SUITE_P(Content, TileTemplate, ::testing::ValuesIn(kTileTemplates),
                         [](const auto& info) { return std::string(info.param); });

TEST(Content, TemplatesAreBuiltOncePerEngine) {
    engine::Engine e;
    const content::Templates& first = content::TemplatesFor(e);
    size_t made = e.templateCount();
    // The same address and an unchanged template count show that the second call built nothing.
    // Another engine must get its own library of equal size.
    EXPECT_EQ(&content::TemplatesFor(e), &first);
    EXPECT_EQ(e.templateCount(), made);
    engine::Engine other;
    EXPECT_NE(&content::TemplatesFor(other), &first);
    EXPECT_EQ(other.templateCount(), made);
    for (const std::string& name : first.Names()) {
        const SceneObject* a = first.Find(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_EQ(a->name, name);
        // A template may have no art, and then there is no file to look for.
        if (const content::Art* art = a->GetComponent<content::Art>()) {
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(LEAFHOP_CONTENT_DIR) / "art" /
                                                art->spriteName()))
                << art->spriteName();
        }
    }
}
