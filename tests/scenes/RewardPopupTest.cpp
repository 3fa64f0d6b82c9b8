#include <gtest/gtest.h>

#include "content/ScenePanels.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "progress/DaysInRow.h"
#include "shop/CollectedManager.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/WidgetManager.h"

namespace {

// The reward popup in the real main menu.
class RewardPopupTest : public scenetest::SceneFixture {
  protected:
    // A player who has been here before and already had the welcome-back coins.
    void ReturningPlayer(bool giftGiven) {
        // Must come before the first frame: otherwise Step() clears freeCoinsToShow and
        // isDaysInRowOffered after each frame, and there would be no offer left to test.
        keepMenuOffers = true;
        Start();
        ASSERT_TRUE(RunUntilScene("Game"));
        state()->tutorialCompleted = true;
        // With false the gift is still owed, so the second start shows it; with true the popup
        // stays free for the rows a test makes itself.
        state()->isFreeCoinsGiven = giftGiven;
        state()->SaveData();
        NewEngine();
        Start();
        ASSERT_TRUE(RunUntilScene("MainMenu"));
        Frames(5);
    }
    shop::CollectedManager& collected() { return *e().Find<shop::CollectedManager>(); }
    ui::WidgetManager& widgets() { return *e().Find<ui::WidgetManager>(); }
    struct Shown {
        std::string amount;
        std::string sprite;
    };
    // Copies out the text and picture of the rows still alive. Dead handles are skipped, so the
    // result can be shorter than collected().rows().
    std::vector<Shown> Rows() {
        std::vector<Shown> out;
        for (const auto& r : collected().rows())
            if (engine::SceneObject* o = r.Get())
                out.push_back({o->GetComponentInChildren<uikit::Label>(true)->text,
                               o->GetComponentInChildren<uikit::Image>(true)->sprite});
        return out;
    }
};

TEST_F(RewardPopupTest, TheSecondStartShowsTheWelcomeBackCoinsOnceAndTheButtonClosesIt) {
    ASSERT_NO_FATAL_FAILURE(ReturningPlayer(false));
    EXPECT_TRUE(widgets().CollectedItem->activeSelf());
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].amount, "1000");
    EXPECT_EQ(Rows()[0].sprite, "star");
    auto* note = widgets().CollectedItem->FindChild("Card")->FindChild("TMPnote");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->activeSelf());
    EXPECT_EQ(note->GetComponent<text::LocalizationBinding>()->entry(), "gift_body");

    // A copy of the handle, because closing the popup empties the list and the row could not be
    // asked for afterwards.
    const engine::Handle<engine::SceneObject> row = collected().rows()[0];
    Tap(*widgets().CollectedItem->FindChild("Card")->FindChild("Great"));
    Frames(40);
    EXPECT_FALSE(widgets().CollectedItem->activeSelf());
    EXPECT_FALSE(row.alive());
    EXPECT_TRUE(collected().rows().empty());

    // The next start has nothing more to show.
    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    Frames(5);
    EXPECT_FALSE(widgets().CollectedItem->activeSelf());
}

TEST_F(RewardPopupTest, RowsFollowTheListAndANothingAmountShowsOnlyThePicture) {
    ASSERT_NO_FATAL_FAILURE(ReturningPlayer(true));
    CloseOffers();
    EXPECT_FALSE(widgets().CollectedItem->activeSelf());
    // The second call comes before any frame has run, yet adds to the first: 2 rows and 1 row make
    // 3, in the order given. The amount 0 becomes an empty text, not "0".
    collected().ShowPopup({{"", "star", "", 50}, {"", "icon_diamond", "", 0}});
    collected().ShowPopup({{"", "star", "", 7}});
    Frames(30);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].amount, "50");
    EXPECT_EQ(rows[1].amount, "");
    EXPECT_EQ(rows[1].sprite, "icon_diamond");
    EXPECT_EQ(rows[2].amount, "7");
    engine::SceneObject* parent = widgets().CollectedItem->FindChild("Card")->FindChild("Rows");
    for (const auto& r : collected().rows()) EXPECT_EQ(r->parent(), parent);
    EXPECT_FALSE(widgets().CollectedItem->FindChild("Card")->FindChild("TMPnote")->activeSelf());

    std::vector<engine::Handle<engine::SceneObject>> made = collected().rows();
    collected().HidePopup();
    // At 60 frames a second 40 frames are about 0.67 s: 24 of them cover the 0.4 s, and 16 are
    // left for the fade.
    Frames(40);  // the fade and the 0.4 s after it
    for (const auto& r : made) EXPECT_FALSE(r.alive());
    // Hiding again names nothing that is gone.
    collected().HidePopup();
    Frames(40);
}

}  // namespace

namespace {

TEST_F(RewardPopupTest, TheNextDaysRewardIsOfferedInTheMenuAndCollectingShowsWhatItPaid) {
    // The gift counts as given, so the only row expected later is the one for the daily reward.
    ASSERT_NO_FATAL_FAILURE(ReturningPlayer(true));
    // The first start offered day 1 and the player closed it: offered again.
    EXPECT_TRUE(widgets().DaysInRow->activeSelf());
    auto* panels = Panels();
    engine::SceneObject* day1 = panels->Find("DaysInRow", "Card/Days/Day1");
    ASSERT_NE(day1, nullptr);
    EXPECT_TRUE(day1->FindChild("Take")->activeSelf());
    EXPECT_TRUE(day1->FindChild("Glow")->activeSelf());
    EXPECT_FALSE(panels->Find("DaysInRow", "Card/Days/Day2")->FindChild("Take")->activeSelf());
    EXPECT_TRUE(panels->Find("DaysInRow", "Card/Days/Day2")->FindChild("Amount")->activeSelf());
    const int before = state()->stars;
    Tap(*day1->FindChild("Take"));
    Frames(40);
    EXPECT_EQ(state()->stars, before + 50);
    EXPECT_EQ(state()->daysInRow, 1) << "a gap since the first start: the streak stays at one";
    EXPECT_FALSE(widgets().DaysInRow->activeSelf());
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].amount, "50");
    EXPECT_TRUE(widgets().CollectedItem->activeSelf());

    // Collected today: the next start on the same day offers nothing.
    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    Frames(5);
    // keepMenuOffers belongs to the fixture and outlives the engine, so the panel is closed
    // because of the save, not because Step() cleared the offer.
    EXPECT_FALSE(widgets().DaysInRow->activeSelf());
}

}  // namespace

namespace {

// A streak of 0 has no day in the popup: it opened with no button to collect, and came back at
// every start. The save is repaired to the first day when loaded.
TEST_F(RewardPopupTest, ASavedStreakOfZeroOffersTheFirstDaysReward) {
    keepMenuOffers = true;
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    state()->tutorialCompleted = true;
    state()->isFreeCoinsGiven = true;  // no welcome-back coins over the popup
    state()->daysInRow = 0;
    state()->lastTimeDaysInRow = progress::DayStamp(state()->Now()) - 86400;  // yesterday
    state()->SaveData();
    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    Frames(5);
    ASSERT_TRUE(widgets().DaysInRow->activeSelf());
    EXPECT_EQ(state()->daysInRow, 1);
    engine::SceneObject* day1 = Panels()->Find("DaysInRow", "Card/Days/Day1");
    ASSERT_NE(day1, nullptr);
    ASSERT_TRUE(day1->FindChild("Take")->activeSelf());
    Tap(*day1->FindChild("Take"));
    Frames(40);
    EXPECT_FALSE(widgets().DaysInRow->activeSelf());
    EXPECT_EQ(state()->daysInRow, 2);
}

}  // namespace

namespace {

// Each day the popup shows comes due on some start: a streak of n collected yesterday offers
// day n today, and one that reached six offers day 1 again, so there is no day after the fifth.
TEST_F(RewardPopupTest, EveryDayThePopupShowsComesDue) {
    keepMenuOffers = true;
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    std::vector<int> offered;
    for (int streak = 1; streak <= 6; ++streak) {
        state()->tutorialCompleted = true;
        state()->isFreeCoinsGiven = true;
        state()->daysInRow = streak;
        state()->lastTimeDaysInRow = progress::DayStamp(state()->Now()) - 86400;
        state()->SaveData();
        NewEngine();
        Start();
        ASSERT_TRUE(RunUntilScene("MainMenu"));
        Frames(5);
        ASSERT_TRUE(widgets().DaysInRow->activeSelf()) << "streak " << streak;
        const engine::SceneObject* days = Panels()->Find("DaysInRow", "Card/Days");
        ASSERT_NE(days, nullptr);
        for (std::size_t i = 0; i < days->childCount(); ++i)
            if (days->child(i).FindChild("Take")->activeSelf())
                offered.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(offered, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    const engine::SceneObject* days = Panels()->Find("DaysInRow", "Card/Days");
    EXPECT_EQ(days->childCount(), 5u) << "a day shown that no streak reaches";
}

}  // namespace
