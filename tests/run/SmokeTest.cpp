/*
 * Starts a run, presses one key and checks that the character moves and then either arrives or
 * dies.
 */
#include "tests/support/RunFixture.h"

using runtest::RunFixture;

TEST_F(RunFixture, Smoke) {
    StartRun();
    EXPECT_EQ(flow().score, 0);
    Press(engine::Key::W);
    EXPECT_TRUE(player().isMoving);
    ASSERT_TRUE(RunUntil([&] { return !player().isMoving || player().isDead; }, 120));
    printf("score %d dead %d pos %f %f\n", flow().score, player().isDead, playerPos().x,
           playerPos().y);
}
