/*
 * Spawns walkers from the object pool in a started run and checks what they carry straight after
 * the spawn. The run's score decides the movement speed, and the side of the player they appear on
 * decides their sorting order. Both tests call StartRun first, since the spawn points are taken
 * from the player's position.
 */
#include <gtest/gtest.h>

#include "content/Hazards.h"
#include "core/PoolManager.h"
#include "host/anim/Skeleton.h"
#include "host/render/SpriteView.h"
#include "spawn/MovingEnemy.h"
#include "tests/support/RunFixture.h"

using engine::SceneObject;
using engine::Vec2;
using runtest::RunFixture;

namespace {

struct SpeedCase {
    int score;
    float speed;
};

class WalkerSpeed : public RunFixture, public ::testing::WithParamInterface<SpeedCase> {};

}  // namespace

TEST_P(WalkerSpeed, WalksFasterAsTheScoreRises) {
    StartRun();
    // Must be set before the spawn, as the walker's speed is read straight afterwards.
    flow().score = GetParam().score;
    SceneObject& walker = *e.Find<core::PoolManager>()->Spawn(
        *e.FindTemplate(content::names::kWalker), playerPos() + Vec2{-1.5f, 0.f});
    EXPECT_EQ(walker.GetComponent<player::BaseMovement>()->speed, GetParam().speed);
    EXPECT_EQ(spawn::MovingEnemy::SpeedFor(GetParam().score), GetParam().speed);
}

// The scores sit on both sides of each step: 7 still gives 6 and 8 gives 7, 14 still gives 7 and
// 15 gives 8. Score 40 shows that the speed stays at 8.
INSTANTIATE_TEST_SUITE_P(Scores, WalkerSpeed,
                         ::testing::Values(SpeedCase{0, 6.f}, SpeedCase{7, 6.f}, SpeedCase{8, 7.f},
                                           SpeedCase{14, 7.f}, SpeedCase{15, 8.f},
                                           SpeedCase{40, 8.f}),
                         [](const auto& info) {
                             return "score" + std::to_string(info.param.score);
                         });

TEST_F(RunFixture, AWalkerFromAboveIsDrawnBehindTheCharacterAndFromElsewhereInFront) {
    StartRun();
    auto& pool = *e.Find<core::PoolManager>();
    const SceneObject& t = *e.FindTemplate(content::names::kWalker);
    // Offset from the player and expected sorting order; only the spawn above, at y +1.5, gets 0.
    const std::pair<Vec2, int> cases[] = {
        {{0.f, 1.5f}, 0}, {{0.f, -1.5f}, 1}, {{1.5f, 0.f}, 1}, {{-1.5f, 0.f}, 1}};
    for (const auto& [side, order] : cases) {
        SceneObject& walker = *pool.Spawn(t, playerPos() + side);
        EXPECT_EQ(walker.GetComponent<render::SpriteView>()->sortingOrder, order)
            << side.x << ", " << side.y;
        EXPECT_EQ(walker.GetComponent<anim::Skeleton>()->currentAnimation(), "move");
        EXPECT_TRUE(walker.GetComponent<anim::Skeleton>()->looping());
    }
}
