/*
 * Drives the goals map and the new-goal card in the real scenes, with currentGoal put into a
 * returning player's save. That zero-based index splits the goal chain: entries below it are
 * completed, the entry equal to it is the one to free now, and entries above it are locked. An
 * index equal to the chain's size means the whole chain is finished. The map tests open the screen
 * with a tap on the menu and then read its cards, pages and icon, while the card tests switch
 * their popup on directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Goals.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/ScrollSnap.h"
#include "progress/Goal.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/GoalItem.h"
#include "ui/GoalsMap.h"

namespace {

// The forest friends and the new-goal card in the real main menu of a returning player.
class GoalsMapScreen : public scenetest::SceneFixture {
  protected:
    void Open(int currentGoal) {
        ReturningPlayer([&](progress::MainManager& s) { s.currentGoal = currentGoal; });
        // A fatal assertion inside ReturningPlayer returns from that function only, so without
        // this check the helper would go on with a game that never started.
        ASSERT_FALSE(HasFatalFailure());
        Tap(Child(widgets().MainMenu, nullptr, "Goals"));
        Frames(30);
        ASSERT_TRUE(widgets().GoalsMap->activeInHierarchy());
        // The tests index the cards by position in the chain, without a bounds check of their own,
        // so the two lengths have to agree first.
        ASSERT_EQ(Cards().size(), content::GoalChain().size());
    }
    const std::vector<engine::Handle<engine::SceneObject>>& Cards() {
        return widgets().GoalsMap->GetComponent<ui::GoalsMap>()->goalItems;
    }
    // Both lookups are dereferenced unchecked: card must lie inside the chain and name must be a
    // child that every card has.
    engine::SceneObject& Part(size_t card, const char* name) {
        return *Cards()[card]->FindChild(name);
    }
    uikit::ScrollSnap& List() {
        return *Child(widgets().GoalsMap, "Card", "Animals").GetComponent<uikit::ScrollSnap>();
    }
};

class GoalsMapTest : public GoalsMapScreen, public ::testing::WithParamInterface<int> {};

TEST_P(GoalsMapTest, EntriesBeforeTheCurrentGoalPutAwayTheirAuraAndInfoBar) {
    const int current = GetParam();
    Open(current);
    const auto& chain = content::GoalChain();
    for (size_t i = 0; i < chain.size(); ++i) {
        // With current 3, card 2 shows only Freed, card 3 shows Aura, InfoBar, Marker and Cage,
        // and card 4 shows Aura, InfoBar and Lock.
        const bool done = static_cast<int>(i) < current;
        SCOPED_TRACE("card " + std::to_string(i));
        EXPECT_EQ(Cards()[i]->GetComponent<ui::GoalItem>()->isCompleted, done);
        EXPECT_EQ(Part(i, "Aura").activeSelf(), !done);
        EXPECT_EQ(Part(i, "InfoBar").activeSelf(), !done);
        EXPECT_EQ(Part(i, "Freed").activeSelf(), done);
        EXPECT_EQ(Part(i, "Lock").activeSelf(), static_cast<int>(i) > current);
        EXPECT_EQ(Part(i, "Marker").activeSelf(), static_cast<int>(i) == current);
        EXPECT_EQ(Part(i, "Cage").activeSelf(), static_cast<int>(i) == current);
        // Read on completed cards too: their info bar is inactive but must still carry the right
        // number.
        const auto* stars = Part(i, "InfoBar").FindChild("TMPgoal")->GetComponent<uikit::Label>();
        EXPECT_EQ(stars->text, std::to_string(chain[i].starsToComplete));
    }
    // The cover is page 0; the list opens on the friend to free now, or on the last one.
    const int last = static_cast<int>(chain.size());
    // A friend's page is its index plus one, so goal 0 opens page 1. A finished chain would give
    // one page too many and stays on the last friend.
    EXPECT_EQ(List().currentPage(), current < last ? current + 1 : last);
}

TEST_F(GoalsMapScreen, ItsArrowsTurnThePagesAndEscapeClosesIt) {
    Open(0);
    // Goal 0 opens on page 1, so one step forward gives page 2 and the two steps back end on page
    // 0.
    Tap(Child(widgets().GoalsMap, "Card", "Next"));
    Frames(30);
    EXPECT_EQ(List().currentPage(), 2);
    Tap(Child(widgets().GoalsMap, "Card", "Previous"));
    Tap(Child(widgets().GoalsMap, "Card", "Previous"));
    Frames(30);
    EXPECT_EQ(List().currentPage(), 0);  // the cover
    Press(engine::Key::Escape);
    Frames(40);
    EXPECT_FALSE(widgets().GoalsMap->activeInHierarchy());
}

// A saved goal below zero once crashed every start in the goals map. It is repaired when the save
// is loaded, and the map holds an index set after that inside the chain as well.
TEST_F(GoalsMapScreen, AGoalBelowZeroMakesTheFirstFriendTheOneToFree) {
    Open(-1);
    EXPECT_EQ(state()->currentGoal, 0);
    EXPECT_TRUE(Part(0, "Marker").activeSelf());
    // The corrected index alone is not enough: the repair must also leave this file in the data
    // folder.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "data" / "data.fr.repaired"));
    // Finds the image anew on each call, because the second reading comes after the menu scene has
    // been loaded again.
    const auto icon = [&] {
        return Child(widgets().MainMenu, "Goals", "Icon").GetComponent<uikit::Image>()->sprite;
    };
    const std::string firstFriend = icon();
    // Rules out an icon that reads icon_goals both times, which would let the last comparison pass
    // with no friend shown.
    EXPECT_NE(firstFriend, "icon_goals");

    state()->currentGoal = -1;
    ASSERT_TRUE(e().scenes().LoadNow("MainMenu"));
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    Frames(5);
    EXPECT_EQ(icon(), firstFriend);
}

// The suffix becomes part of the test name, where gtest takes only letters, digits and
// underscores, so a negative value would need another spelling.
INSTANTIATE_TEST_SUITE_P(Chain, GoalsMapTest, ::testing::Values(0, 3, 10),
                         [](const auto& info) { return "current" + std::to_string(info.param); });

class NewGoalCardTest : public scenetest::SceneFixture {
  protected:
    void Show(int currentGoal) {
        ReturningPlayer([&](progress::MainManager& s) { s.currentGoal = currentGoal; });
        ASSERT_FALSE(HasFatalFailure());
        widgets().SetNewGoal(true);
        Frames(40);
    }
    engine::SceneObject& Part(const char* name) { return Child(widgets().NewGoal, "Card", name); }
};

TEST_F(NewGoalCardTest, ShowsTheGoalNowWorkedOnWithItsAnimal) {
    Show(2);
    const progress::Goal& goal = content::GoalChain()[2];
    auto label = [&](const char* name) {
        return Part("InfoBar").FindChild(name)->GetComponent<uikit::Label>()->text;
    };
    EXPECT_EQ(label("TMPgoal"), std::to_string(goal.starsToComplete));
    EXPECT_EQ(label("TMPreward"), std::to_string(goal.diamondsReward));
    EXPECT_EQ(Part("Figure").GetComponent<anim::Skeleton>()->currentSkin(), goal.skin);
    EXPECT_FALSE(Part("AllDone").activeSelf());
}

TEST_F(NewGoalCardTest, WithTheChainFinishedItThanksInsteadOfShowingNumbers) {
    // One past the last index, the state after the final goal has been completed.
    Show(static_cast<int>(content::GoalChain().size()));
    EXPECT_TRUE(Part("AllDone").activeSelf());
    EXPECT_FALSE(Part("InfoBar").activeSelf());
    EXPECT_FALSE(Part("Aura").activeSelf());
}

}  // namespace
