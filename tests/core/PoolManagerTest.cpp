/*
 * Follows pooled objects from stock to hand-out and back. The fixture only configures the pool;
 * the stock itself is made in the first engine frame, so tests call MakeStock before Spawn. Two
 * ways of lending are checked side by side: tiles leave their queue while in use and can run out,
 * whereas stars stay in theirs and are reused in turn, even while still active. Probes on the star
 * template write each hand-out to a journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/IPooledObject.h"
#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "run/GameFlowManager.h"
#include "spawn/RandomObjectSpawner.h"
#include "world/Tile.h"

using core::PoolManager;
using engine::SceneObject;
using engine::Vec2;
using Journal = std::vector<std::string>;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Notes each hand-out: its label, and whether the object was already placed and active.
class SetUpProbe : public engine::ComponentOf<SetUpProbe>, public core::IPooledObject {
  public:
    // Set on the template and carried over to the stocked copies, so their hand-outs end up in the
    // fixture's journal. With null only the counter moves.
    Journal* journal = nullptr;
    std::string label;
    int spawns = 0;
    void OnObjectSpawn() override {
        ++spawns;
        if (journal)
            journal->push_back(label + (object().activeSelf() ? " active" : " inactive") + " at " +
                               std::to_string(int(object().position().x)));
    }
};

struct PoolFixture : ::testing::Test {
    Journal j;  // outlives the engine
    // The references below are initialised from calls on this engine, so it has to stay declared
    // before them.
    engine::Engine e;
    SceneObject& star = e.CreateTemplate("Star");
    SceneObject& tileTemplate = e.CreateTemplate("Tile");
    SceneObject& deco = e.CreateTemplate("Deco");
    SceneObject& flowObject = e.CreateObject("GameFlowManager");
    run::GameFlowManager& flow = flowObject.AddComponent<run::GameFlowManager>();
    SceneObject& poolObject = e.CreateObject("PoolManager");
    PoolManager& pool = poolObject.AddComponent<PoolManager>();

    PoolFixture() {
        SetUpProbe& first = star.AddComponent<SetUpProbe>();
        first.journal = &j;
        first.label = "first";
        SetUpProbe& second = star.AddComponent<SetUpProbe>();
        second.journal = &j;
        second.label = "second";
        // A probe on a child object: its label must not turn up in the journal, since set-up is
        // meant for the object's own components.
        SceneObject& child = e.CreateObject("Sparkle", &star);
        SetUpProbe& inChild = child.AddComponent<SetUpProbe>();
        inChild.journal = &j;
        inChild.label = "child";

        world::Tile& tile = tileTemplate.AddComponent<world::Tile>();
        SceneObject& holder = e.CreateObject("Decoration", &tileTemplate);
        auto& spawner = holder.AddComponent<spawn::RandomObjectSpawner>();
        spawner.objects = {&deco};
        tile.flowers = &spawner;

        // Makes 3 + 2 + 4 = 9 objects. The list is read when the stock is made, so a test may
        // still add entries before MakeStock.
        pool.pool = {{3, &star}, {2, &tileTemplate}, {4, &deco}};
    }
    void MakeStock() { e.Frame(kFrame); }
    // Gives 0 for an unknown name as well as for an empty queue; a test that needs the difference
    // asks GetObjectsByName itself.
    size_t Free(const std::string& name) const {
        const PoolManager::Queue* q = pool.GetObjectsByName(name);
        return q ? q->size() : 0;
    }
};

}  // namespace

TEST_F(PoolFixture, StockIsMadeInactiveUnderThePoolWithExactNamesAndReportsReadiness) {
    EXPECT_FALSE(flow.isPoolLoaded);
    MakeStock();
    EXPECT_TRUE(flow.isPoolLoaded);
    EXPECT_EQ(poolObject.childCount(), 9u);
    for (size_t i = 0; i < poolObject.childCount(); ++i) {
        const SceneObject& c = poolObject.child(i);
        EXPECT_FALSE(c.activeSelf());
        // Queues are looked up by name, so a copy must carry its template's name without any
        // suffix.
        EXPECT_TRUE(c.name == "Star" || c.name == "Tile" || c.name == "Deco") << c.name;
    }
    EXPECT_EQ(Free("Star"), 3u);
    EXPECT_EQ(Free("Tile"), 2u);
    EXPECT_TRUE(j.empty()) << "making the stock hands nothing out";
}

TEST_F(PoolFixture, StockExistsBeforeAnyOrdinaryFirstFrameStep) {
    // Made before the pool, so without the pool's execution order it would run first.
    struct Probe : engine::ComponentOf<Probe> {
        const PoolManager* pool = nullptr;
        bool sawStock = false;
        void FirstFrame() override { sawStock = pool->stockMade(); }
    };
    // A separate engine, because in the fixture's own the pool already exists and the probe could
    // not be created ahead of it.
    engine::Engine e2;
    Probe& probe = e2.CreateObject("early").AddComponent<Probe>();
    PoolManager& p = e2.CreateObject("PoolManager").AddComponent<PoolManager>();
    probe.pool = &p;
    e2.Frame(kFrame);
    EXPECT_TRUE(probe.sawStock);
}

TEST_F(PoolFixture, FourthHandOutOfAStockOfThreeReusesTheFirstAndSetsItUpAgain) {
    MakeStock();
    SceneObject* first = pool.Spawn(star, {1.f, 0.f});
    SceneObject* second = pool.Spawn(star, {2.f, 0.f});
    SceneObject* third = pool.Spawn(star, {3.f, 0.f});
    SceneObject* fourth = pool.Spawn(star, {4.f, 5.f});
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
    // Three hand-outs go once round the queue, so the fourth is the first star again although it
    // was never given back.
    EXPECT_EQ(fourth, first);
    EXPECT_EQ(first->position().x, 4.f);
    EXPECT_EQ(first->position().y, 5.f);
    // Handed out as first and as fourth; the counter belongs to the object and survives its reuse.
    EXPECT_EQ(first->GetComponent<SetUpProbe>()->spawns, 2);
    EXPECT_EQ(Free("Star"), 3u) << "handed-out objects of other kinds stay in their queue";
}

TEST_F(PoolFixture, SetUpRunsAfterPlacingAndActivatingOnTheObjectsOwnComponentsInOrder) {
    MakeStock();
    pool.Spawn(star, {7.f, 0.f});
    EXPECT_EQ(j, (Journal{"first active at 7", "second active at 7"}));
}

TEST_F(PoolFixture, PlacesAtZeroDepthAndLeavesTheRotationAlone) {
    MakeStock();
    SceneObject* s = pool.Spawn(star, {1.f, 2.f});
    // Depth and rotation are changed by hand to see which of them the next hand-out resets.
    s->SetPosition({1.f, 2.f, 9.f});
    s->SetEulerAngles({0.f, 0.f, 30.f});
    // Two hand-outs use up the other two stars of the three, so the one after them is s again.
    pool.Spawn(star, {0.f, 0.f});
    pool.Spawn(star, {0.f, 0.f});
    SceneObject* again =
        pool.Spawn(star, {3.f, 4.f}, engine::Rotation::FromEuler({0.f, 0.f, 90.f}));
    ASSERT_EQ(again, s);
    EXPECT_EQ(s->position().z, 0.f);
    EXPECT_FLOAT_EQ(s->eulerAngles().z, 30.f);
}

TEST_F(PoolFixture, TilesAreLentAndComeBackInTheOrderGivenBack) {
    MakeStock();
    SceneObject* a = pool.Spawn(tileTemplate, {0.f, 0.f});
    SceneObject* b = pool.Spawn(tileTemplate, {4.f, 0.f});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    const PoolManager::Queue& tiles = *pool.GetObjectsByName("Tile");
    EXPECT_TRUE(tiles.empty());
    EXPECT_FALSE(tiles.Contains(*a));

    // Given back in the reverse of the lending order, so that the queue (b, then a) shows which
    // order counts.
    pool.DestroySpawned(*b);
    pool.DestroySpawned(*a);
    EXPECT_FALSE(a->activeSelf());
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0], b);
    EXPECT_EQ(tiles[1], a);
    EXPECT_EQ(pool.Spawn(tileTemplate, {0.f, 0.f}), b);
}

TEST_F(PoolFixture, GivingBackAnotherKindOnlyDeactivatesIt) {
    MakeStock();
    SceneObject* s = pool.Spawn(star, {0.f, 0.f});
    pool.DestroySpawned(*s);
    pool.DestroySpawned(*s);
    EXPECT_FALSE(s->activeSelf());
    // A star never left its queue, so giving it back twice must not make it 4 or 5.
    EXPECT_EQ(Free("Star"), 3u);
}

TEST_F(PoolFixture, DestroyAllGivesBackWhatIsInUseAndNothingElse) {
    MakeStock();
    // With nothing lent, the idle tiles must not be queued a second time.
    pool.DestroyAll();
    EXPECT_EQ(Free("Star"), 3u);
    EXPECT_EQ(Free("Tile"), 2u);
    EXPECT_EQ(Free("Deco"), 4u);

    SceneObject* t = pool.Spawn(tileTemplate, {0.f, 0.f});
    SceneObject* s = pool.Spawn(star, {0.f, 0.f});
    ASSERT_EQ(Free("Tile"), 1u);
    pool.DestroyAll();
    EXPECT_FALSE(t->activeSelf());
    EXPECT_FALSE(s->activeSelf());
    EXPECT_EQ(Free("Tile"), 2u);
    for (size_t i = 0; i < poolObject.childCount(); ++i)
        EXPECT_FALSE(poolObject.child(i).activeSelf()) << poolObject.child(i).name;
}

TEST_F(PoolFixture, EntriesOfOneNameShareAQueueAndACountOfZeroMakesNone) {
    SceneObject& ghost = e.CreateTemplate("Ghost");
    SceneObject& otherStar = e.CreateTemplate("Star");  // another template with the same name
    pool.pool.push_back({0, &ghost});
    pool.pool.push_back({2, &otherStar});
    MakeStock();
    // A count of zero leaves no queue at all: null, not an empty one.
    EXPECT_EQ(pool.GetObjectsByName("Ghost"), nullptr);
    // Both templates are called "Star", so their 3 and 2 copies share one queue.
    EXPECT_EQ(Free("Star"), 5u);
}

TEST_F(PoolFixture, ContentErrorsNameTheTemplateHandOutNothingAndDoNotStopPlay) {
    MakeStock();
    SceneObject& unknown = e.CreateTemplate("Comet");
    engine::LogCapture log;
    EXPECT_EQ(pool.Spawn(unknown, {0.f, 0.f}), nullptr);
    EXPECT_TRUE(log.Contains("\"Comet\""));

    ASSERT_NE(pool.Spawn(tileTemplate, {0.f, 0.f}), nullptr);
    SceneObject* lent = pool.Spawn(tileTemplate, {4.f, 0.f});
    ASSERT_NE(lent, nullptr);
    // Both tiles are lent by now. Unlike a star, a tile in use is not taken away for the next
    // caller.
    EXPECT_EQ(pool.Spawn(tileTemplate, {8.f, 0.f}), nullptr);
    EXPECT_TRUE(log.Contains("every \"Tile\" is in use"));

    // A tile given back twice would be lent twice at once: the second give-back is refused.
    pool.DestroySpawned(*lent);
    pool.DestroySpawned(*lent);
    // One, not two: the other tile is still lent and the repeated return added nothing.
    EXPECT_EQ(Free("Tile"), 1u);
    EXPECT_TRUE(log.Contains("already in the pool"));

    // A null handle is answered with null too, and the frame after it shows that the engine still
    // runs.
    EXPECT_EQ(pool.Spawn(engine::Handle<SceneObject>(), {0.f, 0.f}), nullptr);
    e.Frame(kFrame);
}
