/*
 * Plays one rescue from start to finish in a real run on screen: the stars are filled in, the
 * caged animal appears, a tap frees it, its dialog is read through, and the diamond leads to the
 * reward and new-goal panels. The steps form a chain, each relying on the state the one before
 * left behind, so they cannot be reordered. Waits on game state have a frame limit, and
 * screenshots are taken along the way.
 */
#include <gtest/gtest.h>

#include "core/PoolManager.h"
#include "host/engine/Camera.h"
#include "player/BaseMovement.h"
#include "player/Player.h"
#include "progress/AnimalDiamond.h"
#include "progress/EnchantedAnimal.h"
#include "progress/GoalManager.h"
#include "run/GameFlowManager.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "ui/DialogManager.h"
#include "ui/WidgetManager.h"

namespace {

class GoalRescueOnScreen : public desktoptest::GameOnScreen {
  protected:
    // Looks through the pool's direct children and returns the first active one carrying a T;
    // inactive children are passed over. Null means none is out yet, so it can also serve as a
    // wait condition.
    template <class T>
    T* OutOfThePool() {
        const engine::SceneObject& stock = engine->Find<core::PoolManager>()->object();
        for (size_t i = 0; i < stock.childCount(); ++i)
            if (auto* c = stock.child(i).GetComponent<T>(); c && stock.child(i).activeSelf())
                return c;
        return nullptr;
    }
    // Being active is not enough: the animator's "appear" flag must be set too, so a panel that is
    // active with the flag down counts as closed.
    static bool Open(const ui::WidgetManager::Panel& panel) {
        const engine::SceneObject* o = panel.Get();
        const auto* animator = o ? o->GetComponent<anim::Animator>() : nullptr;
        return o && o->activeSelf() && animator && animator->GetBool("appear");
    }
    void Key(engine::Key key) {
        engine->input().KeyPressed(key);
        Frames(1);
        engine->input().KeyReleased(key);
        Frames(1);
    }
};

// A run reaches the first goal: its fox waits in brambles on a side of the tile, a tap frees it,
// it greets the player and runs off, and its diamond brings the reward and the next goal.
TEST_F(GoalRescueOnScreen, TheCagedAnimalItsGreetingItsDiamondAndTheNextGoal) {
    FinishedTheTutorialEarlier(10);
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
    ASSERT_TRUE(engine->scenes().LoadNow("Game"));
    ASSERT_TRUE(RunUntil([&] {
        auto* p = engine->Find<player::Player>();
        return p && p->CanHandleInput();
    }));
    auto& state = *engine->Find<progress::MainManager>();
    auto& goals = *engine->Find<progress::GoalManager>();
    ASSERT_TRUE(goals.currentGoal);
    ASSERT_EQ(goals.currentGoal->skin, "fox");
    // Read before the rescue, because the reward is checked as a difference.
    const int diamondsBefore = state.diamonds;

    // The run has gathered the goal's stars; the next fill cages the fox.
    engine->Find<run::GameFlowManager>()->starsForGoal = goals.currentGoal->starsToComplete;
    engine->Find<spawn::SpawnManager>()->Spawn();
    Frames(40);
    auto* animal = OutOfThePool<progress::EnchantedAnimal>();
    ASSERT_NE(animal, nullptr);
    EXPECT_TRUE(goals.goalBarAnimator->GetBool("success"));
    Screenshot("60_goal_caged_animal");

    // Kept now because the animal runs off later; the character is put on this same spot to
    // collect the diamond.
    const engine::Vec2 stood = animal->object().position().xy();
    const engine::Vec2 at = engine->mainCamera()->WorldToScreen({stood.x, stood.y, 0.f});
    engine->input().PointerDown(at);
    Frames(1);
    engine->input().PointerUp(at);
    Frames(1);
    ASSERT_TRUE(animal->isResqued);
    // The goal index moves on at the tap, before the greeting, which is why the reward below is
    // read from goals[0].
    EXPECT_EQ(state.currentGoal, 1);
    auto* dialogs = engine->Find<ui::DialogManager>();
    ASSERT_TRUE(RunUntil([&] { return dialogs->showing(); }, 120));
    Frames(30);
    Screenshot("61_goal_animal_greets");

    // At most eight lines of 12 frames each, so a dialog that never ends fails the assertion below
    // instead of looping forever.
    for (int line = 0; line < 8 && dialogs->showing(); ++line) {
        Frames(10);
        Key(engine::Key::W);
    }
    ASSERT_FALSE(dialogs->showing());
    ASSERT_TRUE(RunUntil([&] { return OutOfThePool<progress::AnimalDiamond>() != nullptr; }, 120));
    Frames(12);
    Screenshot("62_goal_animal_runs_off");

    auto& hero = *engine->Find<player::Player>();
    hero.object().SetPosition({stood.x, stood.y, 0.f});
    // The movement's target is set along with the position, so the two agree on where the
    // character stands.
    hero.baseMovement->desiredPosition = stood;
    auto& widgets = *engine->Find<ui::WidgetManager>();
    ASSERT_TRUE(RunUntil([&] { return Open(widgets.CollectedItem); }, 60));
    Frames(30);
    Screenshot("63_goal_reward_diamonds");
    EXPECT_EQ(state.diamonds, diamondsBefore + goals.goals[0].diamondsReward);

    Key(engine::Key::W);
    ASSERT_TRUE(RunUntil([&] { return Open(widgets.NewGoal); }, 90));
    Frames(30);
    Screenshot("64_goal_next_goal");
    Key(engine::Key::W);
    ASSERT_TRUE(RunUntil([&] { return engine->time().scale() == 1.f; }, 120));
    EXPECT_FALSE(log.Contains("no dialog")) << log.text();
}

}  // namespace
