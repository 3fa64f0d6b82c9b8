/*
 * Tests a spawner that asks the pool for one of its templates, places it at its own position and
 * gives it back when it is switched off. The fixture supplies three templates and a PoolManager.
 * Each test fills the pool's list where it needs one and runs a frame before it asks a spawner for
 * anything.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/PoolManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "spawn/RandomObjectSpawner.h"

using engine::SceneObject;

namespace {

constexpr double kSpawnerFrame = 1.0 / 60.0;

struct SpawnerFixture : ::testing::Test {
    engine::Engine e;
    SceneObject& a = e.CreateTemplate("A");
    SceneObject& b = e.CreateTemplate("B");
    SceneObject& c = e.CreateTemplate("C");
    SceneObject& poolObject = e.CreateObject("PoolManager");
    core::PoolManager& pool = poolObject.AddComponent<core::PoolManager>();

    // Offers all three templates by default; a test that needs other choices replaces objects
    // afterwards.
    spawn::RandomObjectSpawner& Spawner(const char* name, engine::Vec2 at) {
        SceneObject& o = e.CreateObject(name);
        o.SetPosition(at);
        auto& s = o.AddComponent<spawn::RandomObjectSpawner>();
        s.objects = {&a, &b, &c};
        return s;
    }
};

}  // namespace

TEST_F(SpawnerFixture, PlacesOneOfItsTemplatesAtItsOwnPositionEachAsLikely) {
    // With 12 pooled objects for 3000 draws, the pool has to hand out the same ones again and
    // again.
    pool.pool = {{4, &a}, {4, &b}, {4, &c}};
    e.Frame(kSpawnerFrame);
    // A fixed seed makes the counts repeatable. Each template is expected 1000 times with a
    // standard deviation of about 26, so the tolerance of 120 is wide for a fair choice but still
    // catches a skewed one.
    e.random().Seed(3);
    auto& s = Spawner("S", {2.f, 3.f});
    std::map<std::string, int> seen;
    constexpr int kDraws = 3000;
    for (int i = 0; i < kDraws; ++i) {
        s.OnObjectSpawn();
        ASSERT_TRUE(s.spawned.alive());
        EXPECT_EQ(s.spawned->position().xy(), engine::Vec2(2.f, 3.f));
        ++seen[s.spawned->name];
    }
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [name, n] : seen) EXPECT_NEAR(n, kDraws / 3, 120) << name;
}

TEST_F(SpawnerFixture, GoingOutOfPlayGivesBackWhatItPlacedAndNothingWhenItPlacedNothing) {
    pool.pool = {{2, &a}, {2, &b}, {2, &c}};
    e.Frame(kSpawnerFrame);
    auto& idle = Spawner("Idle", {0.f, 0.f});
    // Capturing starts after the setup, so the log holds just what switching off the idle spawner
    // reports.
    engine::LogCapture log;
    idle.object().SetActive(false);
    EXPECT_TRUE(log.text().empty());

    auto& s = Spawner("S", {1.f, 1.f});
    s.OnObjectSpawn();
    SceneObject* placed = s.spawned.Get();
    ASSERT_TRUE(placed && placed->activeSelf());
    s.object().SetActive(false);
    EXPECT_FALSE(placed->activeSelf());
}

TEST_F(SpawnerFixture, ADecorationThePoolMovedElsewhereStaysWhereItIsNow) {
    // One of each: the second spawner's hand-out takes the first one's decoration away.
    pool.pool = {{1, &a}};
    e.Frame(kSpawnerFrame);
    auto& first = Spawner("First", {0.f, 0.f});
    auto& second = Spawner("Second", {4.f, 0.f});
    first.objects = second.objects = {&a};
    first.OnObjectSpawn();
    second.OnObjectSpawn();
    SceneObject* shared = second.spawned.Get();
    ASSERT_EQ(first.spawned.Get(), shared);
    // The first spawner still refers to the shared object, which now stands at x = 4. Holding a
    // reference is therefore not reason enough to give it back.
    first.object().SetActive(false);
    EXPECT_TRUE(shared->activeSelf()) << "still decorating the second spawner's tile";
}

TEST_F(SpawnerFixture, NothingToPlaceIsReportedNotFatal) {
    e.Frame(kSpawnerFrame);
    auto& s = Spawner("Empty", {0.f, 0.f});
    // An empty list has to end in a log message and an unset spawned, without a crash.
    s.objects.clear();
    engine::LogCapture log;
    s.OnObjectSpawn();
    EXPECT_TRUE(log.Contains("\"Empty\" has nothing to place"));
    EXPECT_FALSE(s.spawned.alive());
}
