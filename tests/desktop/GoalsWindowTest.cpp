/*
 * Draws the animals and the goals screens for a person to look over, with a few checks on pages
 * and on the log. One test builds a scene of its own, with frozen figures laid out in a grid; the
 * other walks the main menu through the goals map, the new-goal card and a dialog. In the second,
 * progress is changed by writing the current goal straight into the game's state and loading the
 * menu again.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Animals.h"
#include "content/Art.h"
#include "host/anim/Skeleton.h"
#include "host/engine/Camera.h"
#include "host/uikit/ScrollSnap.h"
#include "progress/GoalManager.h"
#include "progress/MainManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "ui/DialogManager.h"
#include "ui/WidgetManager.h"

namespace {

class GoalsWindowTest : public desktoptest::GameOnScreen {
  protected:
    ui::WidgetManager& Widgets() { return *engine->Find<ui::WidgetManager>(); }
    // Looked up afresh on each call, so it still finds the right object after the menu scene has
    // been loaded again.
    uikit::ScrollSnap& Friends() {
        return *Widgets()
                    .GoalsMap->FindChild("Card")
                    ->FindChild("Animals")
                    ->GetComponent<uikit::ScrollSnap>();
    }
};

// Every animal of the chain standing on the grass, and the first one in each of its motions
// half-way through, for a person to look over.
TEST_F(GoalsWindowTest, AnimalSheet) {
    // The builder only describes the scene; its objects exist once LoadNow has run it.
    engine->scenes().Register("AnimalSheet", [](engine::Engine& e) {
        e.CreateObject("Camera").AddComponent<engine::Camera>().size = 8.f;
        engine::SceneObject& grass = e.CreateObject("Grass");
        auto& ground = grass.AddComponent<content::Art>("tile_meadow", content::kTileOrder,
                                                        content::kGroundLayer);
        ground.SetSize({14.f, 20.f});
        const auto& skins = content::AnimalSkins();
        for (size_t i = 0; i < skins.size(); ++i) {
            engine::SceneObject& a = e.CreateObject(skins[i]);
            // Three to a row, filled from the top left: index 4 stands at x = -3 + 3 * 1 = 0 and y
            // = 4.6 - 3 * 1 = 1.6.
            a.SetPosition({-3.f + 3.f * static_cast<float>(i % 3),
                           4.6f - 3.f * static_cast<float>(i / 3), 0.f});
            content::BuildAnimalFigure(e, a, skins[i], 0, content::kStandingLayer);
        }
        const char* motions[] = {"ressurection", "moveLeft", "moveRight", "moveUp", "moveDown"};
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject& a = e.CreateObject(std::string("fox_") + motions[i]);
            // Continues the grid above: its fourth row would be at 4.6 - 9 = -4.4. The + 1 leaves
            // that row's first cell, index 9, to the animals, so an eleventh animal would stand on
            // the first fox.
            a.SetPosition({-3.f + 3.f * static_cast<float>((i + 1) % 3),
                           -4.4f - 3.f * static_cast<float>((i + 1) / 3), 0.f});
            // Time scale 0 holds the fox still until the loop below poses it.
            content::BuildAnimalFigure(e, a, "fox", 0, content::kStandingLayer).timeScale = 0.f;
        }
    });
    ASSERT_TRUE(engine->scenes().LoadNow("AnimalSheet"));
    Frames(1);
    for (const char* motion : {"ressurection", "moveLeft", "moveRight", "moveUp", "moveDown"}) {
        engine::SceneObject* fox = engine->FindObject(std::string("fox_") + motion);
        ASSERT_NE(fox, nullptr);
        auto* s = fox->GetComponent<anim::Skeleton>();
        ASSERT_TRUE(s->SetAnimation(0, motion, false));
        // The clock runs only for this one Advance and is stopped again, so the frame drawn for
        // the screenshot keeps the chosen pose.
        s->timeScale = 1.f;
        s->Advance(std::string_view(motion) == "ressurection" ? 0.74f : 0.3f);
        s->timeScale = 0.f;
    }
    Frames(1);
    Screenshot("90_animal_sheet");
    EXPECT_FALSE(log.Contains("no animal figure"));
    EXPECT_FALSE(log.Contains("Sprite")) << log.text();
}

// The forest friends on a first visit and after three friends were freed, and the new-goal
// card that follows a rescue.
TEST_F(GoalsWindowTest, TheGoalsMapAndTheNewGoalCard) {
    FinishedTheTutorialEarlier(12);
    // A fatal assertion inside a helper ends only the helper, so the test has to ask whether one
    // failed.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
    Frames(60);
    Screenshot("91_menu_goals_button");
    Widgets().SetGoalsMap(true);
    Frames(40);
    // Page 0 is the cover, so the friend with goal index n is on page n + 1.
    EXPECT_EQ(Friends().currentPage(), 1);  // the first friend, after the cover
    Screenshot("92_goals_map_start");
    Friends().GoToPage(0, false);
    Frames(20);
    Screenshot("93_goals_map_cover");

    auto* state = engine->Find<progress::MainManager>();
    // Goals 0 to 2 count as freed and goal 3 is the one to free. Set before the menu is loaded and
    // the map opened, so both start from the new progress.
    state->currentGoal = 3;
    ASSERT_TRUE(engine->scenes().LoadNow("MainMenu"));
    Frames(60);
    Widgets().SetGoalsMap(true);
    Frames(40);
    EXPECT_EQ(Friends().currentPage(), 4);  // opened on the fourth friend, the one to free now
    Screenshot("94_goals_map_three_freed");
    Friends().GoToPage(3, false);
    Frames(20);
    Screenshot("95_goals_map_freed_friend");
    // Page 6 is goal index 5, past the current goal 3, so this friend is still locked.
    Friends().GoToPage(6, false);
    Frames(20);
    Screenshot("96_goals_map_locked_friend");
    Widgets().SetGoalsMap(false);
    Frames(40);

    Widgets().SetNewGoal(true);
    Frames(60);
    Screenshot("97_new_goal");
    Widgets().SetNewGoal(false);
    Frames(60);

    // A freed friend's thanks, its head for a portrait.
    engine->Find<ui::DialogManager>()->ShowDialog("intro_owl");
    Frames(60);
    Screenshot("98_owl_thanks");
    EXPECT_FALSE(log.Contains("no animal figure")) << log.text();
}

}  // namespace
