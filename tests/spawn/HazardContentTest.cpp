/*
 * Checks the shipped obstacle lists, templates and artwork against each other and against the
 * rules of fair placing. The first two tests compare names: each listed template must exist and be
 * stocked, and each sprite a template can show must have its file. The last one builds a world for
 * each listed name, spawns the hazard at the points its list allows, runs frames and measures how
 * near its shapes come to the tile's centre and to the ways out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/Goals.h"
#include "content/Hazards.h"
#include "content/Spawning.h"
#include "content/Templates.h"
#include "content/World.h"
#include "core/Directions.h"
#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "host/anim/Skeleton.h"
#include "host/render/SpriteView.h"
#include "spawn/SetRandomSprite.h"
#include "spawn/SpriteChanger.h"
#include "world/TileManager.h"

using engine::SceneObject;
using engine::Vec2;
namespace fs = std::filesystem;

namespace {

constexpr float kCharacterRadius = 0.35f;
const fs::path kContent = LEAFHOP_CONTENT_DIR;
const char* const kTiles[] = {"MeadowTile", "MeadowDiagonalTile", "AutumnTile",
                              "AutumnDiagonalTile"};
const char* const kLists[] = {"staticEnemies", "instantEnemies", "movingEnemies",
                              "diagonalEnemies"};

// A missing or malformed file makes parse throw, and a missing stage or list makes at() throw in
// the callers, so broken data fails the test instead of passing as an empty list.
nlohmann::json ReadSets(const std::string& tile) {
    std::ifstream in(kContent / "data" / "obstacles" / (tile + ".json"));
    return nlohmann::json::parse(in);
}

// Every template name that some obstacle list of some tile holds, by list.
std::map<std::string, std::set<std::string>> ListedTemplates() {
    // Sets drop the repeats between tiles and stages, so a name is tried once per list; one that
    // stands in two lists is tried under both, as the placing differs.
    std::map<std::string, std::set<std::string>> byList;
    for (const char* tile : kTiles) {
        nlohmann::json sets = ReadSets(tile);
        for (const char* stage : {"easy", "medium", "hard"})
            for (const char* list : kLists)
                for (const auto& name : sets.at(stage).at(list))
                    byList[list].insert(name.get<std::string>());
    }
    return byList;
}

// Projects p onto the line and clamps to the ends. From (0, 0) to (4, 0), the point (1, 1) gives t
// = 0.25 and distance 1, while (-3, 0) is clamped to the start and gives 3. The ends must differ,
// as the squared length is a divisor.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(engine::Dot(p - a, ab) / ab.SqrLength(), 0.f, 1.f);
    return engine::Distance(p, a + ab * t);
}

struct Reach {
    Vec2 centre;
    float radius;
};

// The shapes of everything the pool has in play, as circles (a box by its half diagonal).
void ShapesInPlay(const SceneObject& o, std::vector<Reach>& out) {
    // Nothing below an inactive object can be active in the hierarchy, so the whole branch is
    // skipped. Results are appended, and the caller clears the list.
    if (!o.activeInHierarchy()) return;
    if (const auto* c = o.GetComponent<engine::CircleShape>())
        out.push_back({c->worldCenter(), c->worldRadius()});
    // The half diagonal encloses the box at any turn: half extents of 3 and 4 give a radius of 5.
    // This overstates the box, so the distance checks err on the strict side.
    if (const auto* b = o.GetComponent<engine::BoxShape>())
        out.push_back({b->worldCenter(), b->worldHalfExtents().Length()});
    for (size_t i = 0; i < o.childCount(); ++i) ShapesInPlay(o.child(i), out);
}

// The world and everything placed on it, stocked, with the first block laid around the origin.
struct PlacedWorld {
    // The order of these members matters: the templates are prepared from the engine, the world is
    // built from both, and the last two refer into the built parts.
    engine::Engine e;
    const content::Templates& templates;
    content::GameWorld parts;
    core::PoolManager& pool;
    world::TileManager& grid;

    PlacedWorld()
        : templates(Prepare(e)),
          parts(content::BuildGameWorld(e, templates)),
          pool(*parts.pool),
          grid(*parts.tileManager) {
        content::AddSpawnStock(pool, templates);
        e.Frame(0.02);
        grid.InitialSpawn();
        e.Frame(0.02);
    }
    // This body runs before the members are destroyed, so no listener is left on the shared event
    // bus pointing at objects of a world that is gone.
    ~PlacedWorld() { core::EventManager::RemoveAllListeners(); }
    // A name without a queue counts as zero, so a template that was never stocked fails the stock
    // check instead of dereferencing null.
    size_t Free(const std::string& name) const {
        const core::PoolManager::Queue* q = pool.GetObjectsByName(name);
        return q ? q->size() : 0;
    }

  private:
    // Called from the first initialiser that needs the engine, so old listeners are gone and the
    // seed is set before templates or world exist. It is static because the rest of the object is
    // not built yet.
    static const content::Templates& Prepare(engine::Engine& e) {
        core::EventManager::RemoveAllListeners();
        e.random().Seed(3);
        return content::TemplatesFor(e);
    }
};

const Vec2 kSides[] = {core::Directions::up, core::Directions::down, core::Directions::left,
                       core::Directions::right};
const Vec2 kCorners[] = {core::Directions::upLeft, core::Directions::upRight,
                         core::Directions::downLeft, core::Directions::downRight};

}  // namespace

TEST(HazardContent, EveryListedTemplateExistsIsStockedAndNoListIsEmpty) {
    PlacedWorld s;
    for (const char* tile : kTiles) {
        nlohmann::json sets = ReadSets(tile);
        for (const char* stage : {"easy", "medium", "hard"})
            for (const char* list : kLists) {
                const auto& names = sets.at(stage).at(list);
                EXPECT_FALSE(names.empty()) << tile << " " << stage << " " << list;
                for (const auto& name : names) {
                    const std::string n = name.get<std::string>();
                    EXPECT_NE(s.templates.Find(n), nullptr) << n;
                    // Each listed name needs a full group's stock by itself, counted while its
                    // objects are still free in the pool.
                    EXPECT_GE(s.Free(n), static_cast<size_t>(content::kGroupStock)) << n;
                }
            }
        // The first run's script picks every one of its hazards from here: only walkers, which
        // stop short of the centre and cross no exit.
        for (const auto& name : sets.at("easy").at("movingEnemies"))
            EXPECT_EQ(name.get<std::string>(), content::names::kWalker) << tile;
    }
}

TEST(HazardContent, EverySpriteATemplateCanShowHasItsFile) {
    engine::Engine e;
    const content::Templates& templates = content::TemplatesFor(e);
    // Names set on a SpriteView go to fixed; those that a component or a skeleton's skin can put
    // on later go to swapped, which has the stricter rules below.
    std::vector<std::string> fixed, swapped;
    // A std::function rather than auto, because the lambda calls itself for the children.
    std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
        if (const auto* v = o.GetComponent<render::SpriteView>())
            if (!v->spriteName().empty()) fixed.push_back(v->spriteName());
        if (const auto* r = o.GetComponent<spawn::SetRandomSprite>())
            swapped.insert(swapped.end(), r->sprites.begin(), r->sprites.end());
        if (const auto* c = o.GetComponent<spawn::SpriteChanger>())
            swapped.insert(swapped.end(), {c->left, c->right, c->up, c->down});
        if (const auto* k = o.GetComponent<anim::Skeleton>(); k && k->data)
            for (const auto& skin : k->data->skins)
                for (const auto& a : skin.attachments) swapped.push_back(a.sprite);
        for (size_t i = 0; i < o.childCount(); ++i) collect(o.child(i));
    };
    // The caged animal is handed out once per goal in a run, dressed then as the goal's animal:
    // its looks may have longer names.
    std::vector<std::string> once;
    for (const std::string& name : templates.Names()) {
        // Marks where this template's names begin. If 10 were there before and 14 after, the last
        // 4 are its own, and for the caged animal they move to the other list and are cut off
        // here.
        const size_t before = swapped.size();
        collect(*templates.Find(name));
        if (name == content::names::kEnchantedAnimal) {
            once.assign(swapped.begin() + static_cast<std::ptrdiff_t>(before), swapped.end());
            swapped.resize(before);
        }
    }
    // Without these two, a collector that found nothing would let the loops below pass without
    // checking a single name.
    ASSERT_FALSE(swapped.empty());
    ASSERT_FALSE(once.empty());
    // A sprite is named with or without its ".svg".
    auto drawn = [](const std::string& sprite) {
        return fs::exists(kContent / "art" / sprite) ||
               fs::exists(kContent / "art" / (sprite + ".svg"));
    };
    for (const std::string& sprite : fixed) EXPECT_TRUE(drawn(sprite)) << sprite;
    for (const std::string& sprite : once) EXPECT_TRUE(drawn(sprite)) << sprite;
    for (const std::string& sprite : swapped) {
        // No extension is tried here, so a swapped name has to be the exact file name, ending
        // included, and the ending counts towards the length limit.
        EXPECT_TRUE(fs::exists(kContent / "art" / sprite)) << sprite;
        // Swapped at every hand-out: short enough to be looked up without a heap allocation.
        EXPECT_LE(sprite.size(), 15u) << sprite;
    }
}

// Placed as the spawn director places it, no hazard ever reaches a character standing on the
// tile's centre, and none but the circling kinds ever crosses the way out through another side.
TEST(HazardContent, NoHazardReachesTheCentreOrCrossesAnotherSidesWayOut) {
    // These are let off the way-out check only; they still have to keep clear of the centre.
    const std::set<std::string> circling{std::string(content::names::kWasp),
                                         std::string(content::names::kSpider)};
    for (const auto& [list, names] : ListedTemplates()) {
        const bool instant = list == "instantEnemies";
        const bool corner = list == "diagonalEnemies";
        for (const std::string& name : names) {
            // A new world for each name starts from the same seed, so a result does not depend on
            // the names tried before it.
            PlacedWorld s;
            if (instant) s.grid.nextTile = s.grid.tilesMap[0][1];  // moving up
            // Instant hazards are judged around the tile being moved to, the others around the one
            // stood on.
            const SceneObject& tile = instant ? *s.grid.nextTile : *s.grid.currentTile;
            const Vec2 c = tile.position().xy();
            const SceneObject* t = s.templates.Find(name);
            ASSERT_NE(t, nullptr) << name;
            for (Vec2 at : corner ? std::vector<Vec2>(std::begin(kCorners), std::end(kCorners))
                                  : std::vector<Vec2>(std::begin(kSides), std::end(kSides))) {
                // The instant step never drops a hazard on the side the character comes in by.
                if (instant && at == core::Directions::down) continue;
                SCOPED_TRACE(list + " " + name + " at (" + std::to_string(at.x) + ", " +
                             std::to_string(at.y) + ")");
                SceneObject* placed = s.pool.Spawn(*t, c + at * content::kSpawnPointOffset);
                ASSERT_NE(placed, nullptr);
                // Starts far beyond any real distance, so the first shape measured replaces it.
                float nearestToCentre = 1e9f, nearestToAWayOut = 1e9f;
                std::vector<Reach> shapes;
                // 200 steps of 0.02 are four seconds of play, so moving hazards are followed along
                // their path and not just where they start.
                for (int step = 0; step < 200; ++step) {
                    s.e.Frame(0.02);
                    shapes.clear();
                    // Walks the whole pool rather than the placed object, since a group spawner's
                    // objects are pool objects of their own and must be measured too.
                    ShapesInPlay(*s.parts.poolObject, shapes);
                    for (const Reach& r : shapes) {
                        // The gap from the centre to the shape's edge: a circle of radius 0.3 at
                        // distance 1.2 leaves 0.9. A negative gap means the shape covers the
                        // centre.
                        nearestToCentre =
                            std::min(nearestToCentre, engine::Distance(r.centre, c) - r.radius);
                        for (Vec2 side : kSides) {
                            // A hazard may block the side it stands on. A corner equals none of
                            // the four sides, so hazards placed there must leave all of them open.
                            if (side == at) continue;
                            const float d =
                                SegmentDistance(r.centre, c, c + side * float(content::kTilePitch));
                            nearestToAWayOut = std::min(nearestToAWayOut, d - r.radius);
                        }
                    }
                }
                // The gap must exceed the character's own radius, or its circle would touch the
                // shape while standing at the centre.
                EXPECT_GT(nearestToCentre, kCharacterRadius);
                if (!circling.count(name)) {
                    EXPECT_GT(nearestToAWayOut, kCharacterRadius);
                }
                // Hands the hazard back and lets a frame pass before the next point is tried in
                // the same world, so that each point is measured by itself.
                s.pool.DestroySpawned(*placed);
                s.e.Frame(0.02);
            }
        }
    }
}
