#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Goals.h"
#include "content/ScenePanels.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "host/engine/Camera.h"
#include "progress/AnimalDiamond.h"
#include "progress/EnchantedAnimal.h"
#include "progress/GoalManager.h"
#include "progress/SaveSystem.h"
#include "shop/CollectedManager.h"
#include "tests/support/RunFixture.h"
#include "ui/DialogManager.h"
#include "ui/GoalBar.h"

namespace {

using engine::Vec2;

// Three short goals instead of the game's chain, so a test reaches them at will.
std::vector<progress::Goal> ThreeGoals() {
    return {
        {"goal_fox", 1, 3, 2, "fox"}, {"goal_owl", 2, 5, 3, "owl"}, {"goal_bear", 3, 7, 4, "bear"}};
}

// A run of the real game scene on the three goals, its first tile cleared so nothing kills.
class Goals : public runtest::RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        main->currentGoal = startGoal;
        main->diamonds = 10;
    }
    void Start() {
        e.scenes().LoadNow("Game");
        goals().goals = ThreeGoals();  // before the goal manager's first frame reads the index
        ASSERT_TRUE(RunUntil([&] { return player().canHandleInput; }, 600));
        spawner().DestroySpawned();
    }
    progress::GoalManager& goals() { return *e.Find<progress::GoalManager>(); }
    engine::Camera& camera() { return *e.mainCamera(); }
    // The rescue's own event, as a freed animal publishes it.
    static void Rescue() { core::EventManager::Broadcast(core::Events::GoalCompetedEvent); }

    // Every animal and animal diamond the pool has out now.
    template <class T>
    std::vector<T*> Out() {
        std::vector<T*> found;
        const engine::SceneObject& stock = e.Find<core::PoolManager>()->object();
        for (size_t i = 0; i < stock.childCount(); ++i)
            if (auto* c = stock.child(i).GetComponent<T>(); c && stock.child(i).activeSelf())
                found.push_back(c);
        return found;
    }
    // An animal placed `offset` from the character, as the director would place it.
    progress::EnchantedAnimal& AnimalAt(Vec2 offset) {
        const auto* animal = content::TemplatesFor(e).Find(content::names::kEnchantedAnimal);
        engine::SceneObject* placed = spawner().SpawnAt(*animal, playerPos() + offset);
        return *placed->GetComponent<progress::EnchantedAnimal>();
    }
    // A finger down and up on a world point.
    void TapWorld(Vec2 world) {
        const Vec2 at = camera().WorldToScreen({world.x, world.y, 0.f});
        e.input().PointerDown(at);
        Frames(1);
        e.input().PointerUp(at);
        Frames(1);
    }
    // Reads the greeting through, line by line, with W.
    void ReadDialog() {
        auto* dialogs = e.Find<ui::DialogManager>();
        ASSERT_TRUE(RunUntil([&] { return dialogs->showing(); }, 120));
        for (int line = 0; line < 8 && dialogs->showing(); ++line) {
            Frames(5);
            Press(engine::Key::W);
            Frames(1);
        }
        EXPECT_FALSE(dialogs->showing());
    }

    int startGoal = 0;
};

TEST_F(Goals, ThreeGoalsCompleteInTurnEachPaidOnceThenTheChainIsFinished) {
    Start();
    ASSERT_TRUE(goals().currentGoal);
    EXPECT_EQ(goals().currentGoal->skin, "fox");
    EXPECT_FALSE(goals().isAllFinished);

    // A daily quest passed publishes the same event type: it completes no goal.
    progress::Quest quest;
    core::QuestCompletedEvent passed;
    passed.quest = &quest;
    core::EventManager::Broadcast(passed);
    EXPECT_EQ(main->currentGoal, 0);
    EXPECT_EQ(main->diamonds, 10);

    const int paid[] = {2, 3, 4};
    const char* next[] = {"owl", "bear", "bear"};
    int diamonds = 10;
    for (int g = 0; g < 3; ++g) {
        flow().starsForGoal = 9;
        Rescue();
        diamonds += paid[g];
        EXPECT_EQ(main->currentGoal, g + 1);
        EXPECT_EQ(main->diamonds, diamonds);
        EXPECT_EQ(flow().starsForGoal, 0) << "the run counts again towards the next goal";
        ASSERT_TRUE(goals().currentGoal);
        EXPECT_EQ(goals().currentGoal->skin, next[g]) << "the last goal stays once finished";
    }
    EXPECT_TRUE(goals().isAllFinished);
    EXPECT_EQ(goals().currentIndex, 2);
    const auto saved = progress::SaveSystem::LoadData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currentGoal, 3);
    EXPECT_EQ(saved->diamonds, 19);

    // Finished, another rescue pays nothing and moves nothing.
    Rescue();
    EXPECT_EQ(main->currentGoal, 3);
    EXPECT_EQ(main->diamonds, 19);
    EXPECT_FALSE(goals().isGoalReached());
}

class GoalsFinished : public Goals {
  protected:
    void SetUp() override {
        startGoal = 3;
        Goals::SetUp();
    }
};

TEST_F(GoalsFinished, ASavedIndexAtTheChainsLengthStartsWithNoGoalAndPlacesNoAnimal) {
    Start();
    EXPECT_TRUE(goals().isAllFinished);
    EXPECT_FALSE(goals().currentGoal);
    flow().starsForGoal = 100;
    for (Vec2 way : {Vec2{0.f, 1.f}, Vec2{1.f, 0.f}}) Hop(way);
    EXPECT_TRUE(Out<progress::EnchantedAnimal>().empty());
    EXPECT_FALSE(spawner().isAnimalSpawned);
}

class GoalsDamaged : public Goals {
  protected:
    void SetUp() override {
        startGoal = -4;
        Goals::SetUp();
    }
};

TEST_F(GoalsDamaged, ANegativeSavedIndexStartsTheChainAgainWithALogLine) {
    engine::LogCapture log;
    Start();
    ASSERT_TRUE(goals().currentGoal);
    EXPECT_EQ(goals().currentGoal->skin, "fox");
    EXPECT_TRUE(log.Contains("the saved goal -4 is no goal"));
    Rescue();
    EXPECT_EQ(main->currentGoal, 1);
    EXPECT_EQ(goals().currentGoal->skin, "owl");
}

// The goal reached, the next fill cages the animal on a side that is not the exit, once.
TEST_F(Goals, AReachedGoalCagesItsAnimalOnASideOnceAndTheCuePulsesUntilItIsFreed) {
    Start();
    auto* cue = goals().goalBarAnimator.Get();
    ASSERT_NE(cue, nullptr);
    Frames(2);
    EXPECT_FALSE(cue->GetBool("success"));
    EXPECT_TRUE(cue->IsInState("hidden"));
    flow().starsForGoal = 3;
    Frames(2);
    EXPECT_TRUE(cue->GetBool("success"));
    EXPECT_TRUE(Out<progress::EnchantedAnimal>().empty()) << "not before the next fill";
    Frames(30);
    EXPECT_TRUE(cue->IsInState("success")) << "the banner has come in and pulses";

    Hop({0.f, 1.f});
    auto animals = Out<progress::EnchantedAnimal>();
    ASSERT_EQ(animals.size(), 1u);
    const Vec2 tile = grid().currentTile->position().xy();
    const Vec2 side = engine::Normalized(animals[0]->object().position().xy() - tile);
    EXPECT_FALSE(side == grid().exitDirection) << "never on the exit";
    bool onASide = false;
    for (const auto& point : currentTile().spawnPoints)
        onASide |= point->position().xy() == animals[0]->object().position().xy();
    EXPECT_TRUE(onASide);
    EXPECT_FALSE(animals[0]->isResqued);

    // Left there, it is not placed again in this run.
    Hop(grid().exitDirection);
    Hop(grid().exitDirection);
    EXPECT_TRUE(Out<progress::EnchantedAnimal>().empty());
    EXPECT_TRUE(goals().isGoalReached()) << "only the rescue completes it";
    EXPECT_FALSE(cue->GetBool("success")) << "the cue goes with the animal left behind";
    EXPECT_EQ(main->currentGoal, 0);
}

TEST_F(Goals, ARunEndingBeforeTheRescueCompletesNothingAndTheNextCountsFromZero) {
    Start();
    flow().starsForGoal = 3;
    Hop({0.f, 1.f});
    ASSERT_EQ(Out<progress::EnchantedAnimal>().size(), 1u);
    player().onDie();
    ASSERT_TRUE(RunUntil([&] { return flow().isEnded(); }, 600));
    EXPECT_EQ(main->currentGoal, 0);
    EXPECT_EQ(main->diamonds, 10);
    e.scenes().LoadNow("Game");
    Frames(2);
    EXPECT_EQ(flow().starsForGoal, 0);
    EXPECT_FALSE(goals().isGoalReached());
}

// The whole rescue: the tap, the greeting, the run off, the diamond and its two popups.
TEST_F(Goals, ATapFreesTheAnimalItGreetsRunsOffAndItsDiamondShowsTheRewardThenTheNextGoal) {
    Start();
    flow().starsForGoal = 3;
    Hop({0.f, 1.f});
    auto animals = Out<progress::EnchantedAnimal>();
    ASSERT_EQ(animals.size(), 1u);
    progress::EnchantedAnimal& animal = *animals[0];
    const Vec2 stood = animal.object().position().xy();
    engine::SceneObject* toasts = nullptr;
    if (auto* w = e.Find<ui::WidgetManager>())
        if (auto* panel = w->object().GetComponent<content::panels::ScenePanels>())
            toasts = panel->Find("QuestToast", "QuestToasts");
    ASSERT_NE(toasts, nullptr);
    const size_t toastsBefore = toasts->childCount();

    TapWorld(stood);
    EXPECT_TRUE(animal.isResqued);
    EXPECT_EQ(main->currentGoal, 1) << "the rescue completes the goal";
    EXPECT_EQ(main->diamonds, 12);
    const auto saved = progress::SaveSystem::LoadData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->diamonds, 12) << "paid and saved at the tap";
    EXPECT_EQ(saved->currentGoal, 1);
    EXPECT_FALSE(goals().goalBarAnimator->GetBool("success"));
    EXPECT_EQ(animal.skeleton->currentAnimation(), "ressurection");
    EXPECT_TRUE(animal.cage->GetBool("open")) << "the brambles fall away";
    ASSERT_NE(toasts, nullptr);
    EXPECT_EQ(toasts->childCount(), toastsBefore) << "no quest notice for it";

    // A second tap on the freed animal does nothing more.
    TapWorld(stood);
    EXPECT_EQ(main->currentGoal, 1);
    EXPECT_EQ(main->diamonds, 12);

    EXPECT_EQ(animal.DialogName(), e.Find<ui::DialogManager>()->mappedDialogs.count("intro_fox")
                                       ? "intro_fox"
                                       : "intro");
    ReadDialog();
    ASSERT_TRUE(RunUntil([&] { return !Out<progress::AnimalDiamond>().empty(); }, 120));
    auto gems = Out<progress::AnimalDiamond>();
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_TRUE(gems[0]->object().position().xy() == stood) << "where the animal stood";
    EXPECT_EQ(gems[0]->diamondsReward, 2);
    Frames(60);
    EXPECT_GT(engine::Distance(animal.object().position().xy(), stood), 3.f) << "it runs off";

    // The character reaches the diamond: the reward popup, paused, shows the two diamonds.
    player().object().SetPosition({stood.x, stood.y, 0.f});
    player().baseMovement->desiredPosition = stood;
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().CollectedItem); }, 30));
    EXPECT_FLOAT_EQ(e.time().scale(), 0.f);
    const auto& rows = e.Find<shop::CollectedManager>()->rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->GetComponentInChildren<uikit::Label>()->text, "2");
    EXPECT_EQ(rows[0]->GetComponentInChildren<uikit::Image>()->sprite, "icon_diamond");
    EXPECT_EQ(main->diamonds, 12) << "the diamond credits nothing more";
}

// A swipe that starts on the caged animal frees it and does not also send the character off,
// nor do keys before it has greeted and run: the next tile's fill would take it away unseen.
TEST_F(Goals, TheTapThatFreesItMovesNobodyTillTheGreetingIsOver) {
    Start();
    progress::EnchantedAnimal& animal = AnimalAt({-1.5f, 0.f});
    Frames(1);
    const Vec2 home = playerPos();
    const Vec2 at = camera().WorldToScreen({home.x - 1.5f, home.y, 0.f});
    e.input().PointerDown(at);
    Frames(1);
    e.input().PointerMove(at + Vec2{0.f, 80.f});
    Frames(1);
    e.input().PointerUp(at + Vec2{0.f, 80.f});
    Frames(1);
    Press(engine::Key::D);
    Frames(10);
    EXPECT_TRUE(animal.isResqued);
    EXPECT_TRUE(playerPos() == home) << "the character stayed";
    ReadDialog();
    ASSERT_TRUE(RunUntil([&] { return !Out<progress::AnimalDiamond>().empty(); }, 120));
    Frames(1);
    EXPECT_TRUE(player().CanHandleInput()) << "free to go for the diamond";
}

// The popups wait for a tap or for W, twice, then the run goes on at full speed.
struct ContinueCase {
    const char* name;
    bool withKey;
    bool withPad = false;
};
void PrintTo(const ContinueCase& c, std::ostream* os) {
    *os << c.name;
}

class DiamondPopups : public Goals, public ::testing::WithParamInterface<ContinueCase> {
  protected:
    void GoOn() {
        if (GetParam().withPad) {
            e.input().PadButtonPressed(0, engine::PadButton::A);
            Frames(1);
            e.input().PadButtonReleased(0, engine::PadButton::A);
        } else if (GetParam().withKey) {
            Press(engine::Key::W);
        } else {
            e.input().PointerDown({540.f, 900.f});
            Frames(1);
            e.input().PointerUp({540.f, 900.f});
        }
        Frames(1);
    }
};

TEST_P(DiamondPopups, EachWaitsForTheirInputAndTimeRunsAtFullSpeedAfter) {
    Start();
    const auto* gem = content::TemplatesFor(e).Find(content::names::kAnimalDiamond);
    const Vec2 at = playerPos() + Vec2{0.f, 1.5f};
    auto* diamond = spawner().SpawnAt(*gem, at)->GetComponent<progress::AnimalDiamond>();
    diamond->diamondsReward = 3;
    Frames(2);
    player().object().SetPosition({at.x, at.y, 0.f});
    player().baseMovement->desiredPosition = at;
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().CollectedItem); }, 30));
    Frames(90);
    EXPECT_TRUE(Open(widgets().CollectedItem)) << "paused until the player goes on";
    EXPECT_FLOAT_EQ(e.time().scale(), 0.f);
    GoOn();
    EXPECT_FALSE(Open(widgets().CollectedItem));
    EXPECT_FALSE(Open(widgets().NewGoal));
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().NewGoal); }, 40)) << "half a second on";
    Frames(90);
    EXPECT_TRUE(Open(widgets().NewGoal));
    EXPECT_FLOAT_EQ(e.time().scale(), 0.f);
    GoOn();
    EXPECT_FALSE(Open(widgets().NewGoal));
    Frames(50);
    EXPECT_FLOAT_EQ(e.time().scale(), 0.f) << "a second's pause before play goes on";
    Frames(15);
    EXPECT_FLOAT_EQ(e.time().scale(), 1.f);
    EXPECT_FALSE(diamond->object().activeSelf()) << "back in the pool";
}

INSTANTIATE_TEST_SUITE_P(Input, DiamondPopups,
                         ::testing::Values(ContinueCase{"W", true}, ContinueCase{"tap", false},
                                           ContinueCase{"padA", false, true}));

class LastGoal : public Goals {
  protected:
    void SetUp() override {
        startGoal = 2;
        Goals::SetUp();
    }
};

// The chain's last animal freed, its diamond shows the reward and no next goal: there is none.
TEST_F(LastGoal, ItsDiamondShowsTheRewardAndNoNextGoal) {
    Start();
    progress::EnchantedAnimal& animal = AnimalAt({1.5f, 0.f});
    Frames(1);
    const Vec2 stood = animal.object().position().xy();
    animal.ResqueAnimal();
    EXPECT_TRUE(goals().isAllFinished);
    EXPECT_EQ(main->diamonds, 14);
    ReadDialog();
    ASSERT_TRUE(RunUntil([&] { return !Out<progress::AnimalDiamond>().empty(); }, 120));
    EXPECT_EQ(Out<progress::AnimalDiamond>()[0]->diamondsReward, 4);
    player().object().SetPosition({stood.x, stood.y, 0.f});
    player().baseMovement->desiredPosition = stood;
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().CollectedItem); }, 30));
    Press(engine::Key::W);
    bool nextGoalShown = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            nextGoalShown |= Open(widgets().NewGoal);
            return e.time().scale() == 1.f;
        },
        200));
    EXPECT_FALSE(nextGoalShown);
}

// Escape (or the popup's own close button) sends the popup away: the run does not wait on in
// silence for a tap.
TEST_F(Goals, EscapeOnTheDiamondsPopupsGoesOnAsATapDoes) {
    Start();
    const auto* gem = content::TemplatesFor(e).Find(content::names::kAnimalDiamond);
    const Vec2 at = playerPos() + Vec2{1.5f, 0.f};
    spawner().SpawnAt(*gem, at);
    Frames(2);
    player().object().SetPosition({at.x, at.y, 0.f});
    player().baseMovement->desiredPosition = at;
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().CollectedItem); }, 30));
    Frames(30);
    Press(engine::Key::Escape);
    Frames(1);
    EXPECT_FALSE(Open(widgets().CollectedItem));
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().NewGoal); }, 60));
    Frames(30);
    Press(engine::Key::Escape);
    Frames(1);
    EXPECT_FALSE(Open(widgets().NewGoal));
    EXPECT_TRUE(RunUntil([&] { return e.time().scale() == 1.f; }, 90));
}

// Freed, the animal runs 20 units on from the character, with the run that fits the way.
struct RunOffCase {
    const char* name;
    Vec2 offset;
    const char* animation;  // "ressurection": no run started after it
};
void PrintTo(const RunOffCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimalRunsOff : public Goals, public ::testing::WithParamInterface<RunOffCase> {};

TEST_P(AnimalRunsOff, TwentyUnitsAwayFromTheCharacter) {
    Start();
    progress::EnchantedAnimal& animal = AnimalAt(GetParam().offset);
    Frames(1);
    const Vec2 stood = animal.object().position().xy();
    animal.ResqueAnimal();
    ReadDialog();
    ASSERT_TRUE(RunUntil([&] { return !Out<progress::AnimalDiamond>().empty(); }, 120));
    const Vec2 way = engine::Normalized(GetParam().offset);
    const Vec2 target = stood + way * 20.f;
    EXPECT_TRUE(animal.object().GetComponent<player::BaseMovement>()->desiredPosition == target);
    EXPECT_EQ(animal.skeleton->currentAnimation(), GetParam().animation);
}

INSTANTIATE_TEST_SUITE_P(Ways, AnimalRunsOff,
                         ::testing::Values(RunOffCase{"up", {0.f, 1.5f}, "moveUp"},
                                           RunOffCase{"down", {0.f, -1.5f}, "moveDown"},
                                           RunOffCase{"left", {-1.5f, 0.f}, "moveLeft"},
                                           RunOffCase{"right", {1.5f, 0.f}, "moveRight"},
                                           RunOffCase{"diagonal", {1.5f, 1.5f}, "ressurection"}));

// Any shape under the tap frees every caged animal: here the character's own.
TEST_F(Goals, OneTapOnAnyShapeFreesEveryCagedAnimal) {
    Start();
    progress::EnchantedAnimal& left = AnimalAt({-1.5f, 0.f});
    progress::EnchantedAnimal& right = AnimalAt({1.5f, 0.f});
    Frames(1);
    TapWorld({playerPos().x + 3.f, playerPos().y + 3.f});  // nothing there
    EXPECT_FALSE(left.isResqued);
    EXPECT_FALSE(right.isResqued);
    TapWorld(playerPos());
    EXPECT_TRUE(left.isResqued);
    EXPECT_TRUE(right.isResqued);
}

// A gamepad's A is the tap on the tiles: it frees the caged animal.
TEST_F(Goals, APadsAFreesTheCagedAnimal) {
    Start();
    progress::EnchantedAnimal& animal = AnimalAt({1.5f, 0.f});
    Frames(1);
    e.input().PadButtonPressed(0, engine::PadButton::A);
    Frames(1);
    e.input().PadButtonReleased(0, engine::PadButton::A);
    EXPECT_TRUE(animal.isResqued);
}

// The goal bar leaves once, the moment the score reaches the best, and not again after.
class GoalBarLeaves : public Goals, public ::testing::WithParamInterface<int> {};

TEST_P(GoalBarLeaves, OnceWhenTheScoreReachesTheBest) {
    const int best = GetParam();
    main->bestScore = best;
    Start();
    auto* bar = widgets().GoalBar->GetComponent<ui::GoalBar>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->object().activeInHierarchy());
    EXPECT_FALSE(bar->isBeaten);
    int left = 0;
    for (int score = 1; score <= best + 2; ++score) {
        // Shown again meanwhile, it is not sent away a second time.
        bar->animator->SetBool("appear", true);
        flow().score = score;
        const bool was = bar->isBeaten;
        Frames(1);
        left += bar->isBeaten && !was ? 1 : 0;
        EXPECT_EQ(bar->animator->GetBool("appear"), score != best) << "score " << score;
    }
    EXPECT_EQ(left, 1);
}

INSTANTIATE_TEST_SUITE_P(Best, GoalBarLeaves, ::testing::Values(1, 3));

}  // namespace
