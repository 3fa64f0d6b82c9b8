/*
 * Follows a start from the loading scene into a run or the main menu, as the saved tutorial flag
 * decides, and checks that state and music outlive a scene change.
 */
#include <gtest/gtest.h>

#include "tests/scenes/SceneFixture.h"

namespace {

class SceneFlowTest : public scenetest::SceneFixture {};

TEST_F(SceneFlowTest, AFreshInstallOpensStraightIntoARun) {
    Start();
    EXPECT_EQ(scene(), "Loading");
    ASSERT_TRUE(RunUntilScene("Game"));
    ASSERT_NE(state(), nullptr);
    EXPECT_TRUE(state()->isGameLoaded);
    EXPECT_FALSE(state()->tutorialCompleted);
}

TEST_F(SceneFlowTest, APlayerWhoFinishedTheTutorialOpensIntoTheMainMenu) {
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    state()->tutorialCompleted = true;
    state()->SaveData();

    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    EXPECT_TRUE(state()->tutorialCompleted);
}

TEST_F(SceneFlowTest, TheGameStateAndTheMusicLastAcrossScenes) {
    Start();
    progress::MainManager* first = state();
    ASSERT_TRUE(RunUntilScene("Game"));
    // The same pointer shows that the object was carried over, not built again.
    EXPECT_EQ(state(), first);
    int musicStarts = 0;
    // Each match adds 1, so music started again would give 2.
    for (const auto& p : audio().History()) musicStarts += p.clip == "MenuMusic";
    EXPECT_EQ(musicStarts, 1);
    EXPECT_NE(e().FindObject("AudioManager"), nullptr);
}

}  // namespace
