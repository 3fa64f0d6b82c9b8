/*
 * Tests the quest screens in the real main menu: the list's rows, the badge, the notices during a
 * run, and the panels for a failed or completed day and for rating. SetUp starts the game twice,
 * so the tests begin as a player whose tutorial is behind them. A test usually edits the live set
 * through Set(), opens the list so that rows are made from it, and compares the rows with the
 * state and the saved record. Edits come before Open, because the rows are made on opening.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "content/ScenePanels.h"
#include "core/EventManager.h"
#include "host/platform/ReviewPrompt.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "progress/QuestManager.h"
#include "shop/CollectedManager.h"
#include "shop/QuestMenuItem.h"
#include "shop/QuestsMenu.h"
#include "shop/RemainedQuestsCounter.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/WidgetManager.h"

namespace {

// The quest screens in the real main menu, for a player who has been here before.
class QuestScreensTest : public scenetest::SceneFixture {
  protected:
    // The first start is a fresh install and lands in the run. Its progress is marked as past the
    // tutorial and saved, so the second start reads it back and lands in the main menu.
    void SetUp() override {
        SceneFixture::SetUp();
        keepMenuOffers = true;
        Start();
        ASSERT_TRUE(RunUntilScene("Game"));
        state()->tutorialCompleted = true;
        state()->isFreeCoinsGiven = true;
        // Must come before NewEngine: the next engine knows only what was saved, not this state.
        state()->SaveData();
        NewEngine();
        Start();
        ASSERT_TRUE(RunUntilScene("MainMenu"));
        CloseOffers();
        // The tests address rows and quests by index up to 4 and rely on this count.
        ASSERT_EQ(Set().size(), 5u);
    }
    // The live set, not a copy: writing to it changes the game. A new draw replaces its contents,
    // so a test that needs the old quests copies them first.
    std::vector<progress::Quest>& Set() { return quests().Set(); }
    progress::QuestManager& quests() { return *e().Find<progress::QuestManager>(); }
    ui::WidgetManager& widgets() { return *e().Find<ui::WidgetManager>(); }
    shop::QuestsMenu& menu() { return *widgets().QuestMenu->GetComponent<shop::QuestsMenu>(); }
    engine::SceneObject& Badge() { return *Panels()->Find("MainMenu", "Quests/Badge"); }
    void Open() {
        widgets().SetQuestMenu(true);
        Frames(30);
    }
    // The wait also covers the removal of the rows, which a test checks right after closing.
    void Close() {
        widgets().SetQuestMenu(false);
        Frames(40);
    }
    // Holds the review prompt that RateTest displaces, until the test puts it back.
    std::unique_ptr<platform::ReviewPrompt> previousPrompt_;
    // The index must be below the number of rows, and the row lasts only as long as this opening
    // of the list. After Close and Open it has to be fetched again.
    shop::QuestMenuItem& Row(int i) {
        return *menu().rows()[static_cast<std::size_t>(i)]->GetComponent<shop::QuestMenuItem>();
    }
};

TEST_F(QuestScreensTest, TheListMakesARowPerQuestSavesThemSeenAndMakesThemAgainEachTime) {
    // Every quest is made new first, so the cleared flags found in the saved record can only come
    // from opening the list.
    for (auto& q : Set()) q.isNew = true;
    Open();
    ASSERT_EQ(menu().rows().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Row(i).questProgress.id, Set()[static_cast<std::size_t>(i)].id);
        EXPECT_TRUE(Row(i).questDetails.has_value());
    }
    const auto saved = SavedRecord();
    ASSERT_TRUE(saved);
    for (const auto& q : saved->questsProgress->quests) EXPECT_FALSE(q.isNew);
    // The text is the entry with the goal in it.
    const progress::Quest& first = Set()[0];
    // Two checks, because either alone could pass wrongly: for a goal of 3 the text must contain
    // "3", and the placeholder must be gone.
    const std::string shown = Row(0).localizedDescription->text();
    EXPECT_NE(shown.find(std::to_string(first.goal)), std::string::npos) << shown;
    EXPECT_EQ(shown.find("{0}"), std::string::npos);

    // A copy of the handles, since the list itself is refilled on the next opening. They outlast
    // their rows and can still be asked whether those are alive.
    const auto made = menu().rows();
    Close();
    for (const auto& r : made) EXPECT_FALSE(r.alive());
    Open();
    EXPECT_EQ(menu().rows().size(), 5u);
    for (const auto& r : menu().rows()) EXPECT_TRUE(r.alive());
}

TEST_F(QuestScreensTest, ARowsTextTakesTheFormItsGoalAsksForInRussian) {
    struct Case {
        std::int32_t id;
        progress::QuestType type;
        const char* description;
        const char* shown;
    };
    // Goal 3 of each: "few" in Russian, not the "many" of 5 and more.
    const Case rows[] = {
        {107, progress::QuestType::RunsCount, "quest_runs", "Сыграй 3 забега"},
        {206, progress::QuestType::ShieldMonsters, "quest_shield", "Разбей щитом 3 ловушки"}};
    // Overwrites the first two quests of whatever set was drawn, so the expected texts do not
    // depend on the draw.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        progress::Quest& q = Set()[i];
        q.id = rows[i].id;
        q.type = rows[i].type;
        q.description = rows[i].description;
        q.goal = 3;
        q.progress = 0;
        q.isPassed = false;
    }
    // The language is chosen before the list opens, so the rows are made in Russian from the
    // start.
    ASSERT_TRUE(e().Find<text::Localization>()->SelectLocale("ru"));
    Open();
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(Row(static_cast<int>(i)).localizedDescription->text(), rows[i].shown);
}

TEST_F(QuestScreensTest, CollectingAPassedQuestPaysOnceShowsOneEntryAndTheRowStaysCollected) {
    // Quest 1 is passed and quest 0 left as drawn, so one opening shows both kinds of row.
    Set()[1].isPassed = true;
    Set()[1].progress = Set()[1].goal;
    const int reward = Set()[1].reward;
    // Read before the click: with 200 stars and a reward of 30, both the state and the saved
    // record must then say 230.
    const int before = state()->stars;
    Open();
    // The reward and the button exclude each other: an open quest shows what it will pay, a passed
    // one shows the button to collect it.
    EXPECT_FALSE(Row(0).getRewardButton->activeSelf());
    EXPECT_TRUE(Row(0).reward->activeSelf());
    ASSERT_TRUE(Row(1).getRewardButton->activeSelf());
    EXPECT_FALSE(Row(1).reward->activeSelf());

    Row(1).getRewardButton->GetComponent<uikit::Button>()->Click();
    Frames(2);
    EXPECT_EQ(state()->stars, before + reward);
    EXPECT_TRUE(Set()[1].isRewardReceived);
    EXPECT_FALSE(Row(1).getRewardButton->activeSelf());
    EXPECT_TRUE(Row(1).success->activeSelf());
    auto& collected = *e().Find<shop::CollectedManager>();
    ASSERT_EQ(collected.rows().size(), 1u);
    EXPECT_EQ(collected.rows()[0]->GetComponentInChildren<uikit::Label>(true)->text,
              std::to_string(reward));
    EXPECT_TRUE(widgets().CollectedItem->activeSelf());
    EXPECT_EQ(SavedRecord()->stars, before + reward);

    // Opened again, the row shows the mark, not the button.
    collected.HidePopup();
    // Reopening makes new rows, so the mark must now come from the quest's own record and not from
    // what the clicked row remembered.
    Close();
    Open();
    EXPECT_FALSE(Row(1).getRewardButton->activeSelf());
    EXPECT_TRUE(Row(1).success->activeSelf());
    EXPECT_EQ(state()->stars, before + reward);
}

TEST_F(QuestScreensTest, ASetReplacedWhileTheListIsOpenGetsRowsOfItsOwn) {
    // A reward is left waiting in row 1, to see that its button does not carry over to the quest
    // that takes its place.
    Set()[1].isPassed = true;
    Set()[1].progress = Set()[1].goal;
    Open();
    ASSERT_TRUE(Row(1).getRewardButton->activeSelf());
    // Copied before the change, to check afterwards that the old rows are gone and not merely
    // dropped from the list.
    const auto oldRows = menu().rows();
    // The set runs out with the list open: the countdown draws a new one in the menu.
    quests().timeLeft = 0.f;
    // The countdown runs with the frames, so the new set appears only once some have passed.
    Frames(2);
    ASSERT_EQ(Set().size(), 5u);
    ASSERT_FALSE(Set()[1].isPassed) << "a fresh set";
    for (const auto& r : oldRows) EXPECT_FALSE(r.alive());
    ASSERT_EQ(menu().rows().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Row(i).questProgress.id, Set()[static_cast<std::size_t>(i)].id);
        EXPECT_FALSE(Row(i).getRewardButton->activeSelf()) << "row " << i;
        EXPECT_FALSE(Row(i).success->activeSelf()) << "row " << i;
    }
    // Taken after the new set is in place: closing the list must not pay for the passed quest of
    // the old one.
    const int stars = state()->stars;
    Close();
    EXPECT_EQ(state()->stars, stars);
    for (const auto& q : Set()) EXPECT_FALSE(q.isRewardReceived);
}

TEST_F(QuestScreensTest, TheBadgeCountsOpenQuestsHidesAtNoneAndStaysHiddenForANewSet) {
    Frames(2);
    auto* count = Badge().GetComponent<shop::RemainedQuestsCounter>()->TMPquestsCount.Get();
    EXPECT_TRUE(Badge().activeSelf());
    EXPECT_EQ(count->text, "5");
    // Each quest passed through the reports the game makes.
    for (auto& q : Set()) {
        // The position in the set, from the element's address: the third quest gives 2. The quest
        // is then looked up again through Set() on each round.
        const std::size_t at = static_cast<std::size_t>(&q - Set().data());
        // Reports the whole goal at once and repeats if that does not pass the quest. The guard
        // ends the loop after 1000 tries, so a quest that never passes fails the test instead of
        // hanging it.
        for (int guard = 0; guard < 1000 && !Set()[at].isPassed; ++guard)
            quests().CheckIsCompleted(Set()[at].type, Set()[at].goal);
    }
    EXPECT_TRUE(quests().isFinished);
    // The number and the badge's visibility are separate: at none the badge hides with "0" in it,
    // and a new draw writes "5" while the badge stays hidden.
    EXPECT_FALSE(Badge().activeSelf());
    EXPECT_EQ(count->text, "0");
    quests().GetDailyQuests();
    EXPECT_EQ(count->text, "5");
    EXPECT_FALSE(Badge().activeSelf());

    // A rescued animal's empty quest recounts too.
    core::QuestCompletedEvent rescue;
    core::EventManager::Broadcast(rescue);
    EXPECT_EQ(count->text, "5");
}

}  // namespace

namespace {

TEST_F(QuestScreensTest, APassedQuestShowsANoticeOverTheRunThatGoesAgain) {
    ASSERT_TRUE(e().scenes().LoadNow("Game"));
    Frames(5);
    auto* panels = Panels();
    engine::SceneObject* toasts = panels->Find("QuestToast", "QuestToasts");
    ASSERT_NE(toasts, nullptr);
    const std::size_t before = toasts->childCount();
    core::QuestCompletedEvent rescue;  // a rescued animal's: no quest
    core::EventManager::Broadcast(rescue);
    quests().CheckIsCompleted(progress::QuestType::RunsCount, 1000);
    Frames(1);
    // At least one more, not exactly one, since several notices may come of these reports.
    EXPECT_GE(toasts->childCount(), before + 1);
    // Counts the active children only, because a notice that has gone may remain as an inactive
    // child.
    int shown = 0;
    for (std::size_t i = 0; i < toasts->childCount(); ++i)
        shown += toasts->child(i).activeSelf() ? 1 : 0;
    EXPECT_GE(shown, 1);
    Frames(150);  // 1.6 s of play
    shown = 0;
    for (std::size_t i = 0; i < toasts->childCount(); ++i)
        shown += toasts->child(i).activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 0);
}

}  // namespace

namespace {

// Both the card and the named part must exist; neither lookup is checked.
engine::SceneObject& CardPart(const ui::WidgetManager::Panel& panel, const char* name) {
    return *panel->FindChild("Card")->FindChild(name);
}

TEST_F(QuestScreensTest, TheFailedPanelsButtonsGiveANewSetWithItsTimeOrAnHourForAnAd) {
    auto* panels = Panels();
    ASSERT_NE(panels, nullptr);
    widgets().SetDailyFailed(true);
    Frames(5);
    // A copy, so it still holds the failed set after the button has replaced the live one.
    const auto old = Set();
    Tap(CardPart(widgets().DailyFailed, "NewQuests"));
    Frames(30);
    EXPECT_FALSE(widgets().DailyFailed->activeSelf());
    EXPECT_TRUE(widgets().QuestMenu->activeSelf());
    EXPECT_NE(Set(), old);
    // 86400 seconds are a full day. The second of tolerance is there because the countdown has
    // been running since the tap.
    EXPECT_NEAR(quests().timeLeft, 86400.f, 1.f);
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->questsProgress->quests.size(), 5u);
    Close();

    // The extra hour waits for the ad's reward.
    widgets().SetDailyFailed(true);
    Frames(5);
    Tap(CardPart(widgets().DailyFailed, "OneMoreHour"));
    Frames(5);
    quests().AddHourCallback();  // the ad's reward, as the ad service gives it
    // 3600 seconds are the one hour, compared closely because no frame has run since the callback
    // set it.
    EXPECT_FLOAT_EQ(quests().timeLeft, 3600.f);
    EXPECT_TRUE(state()->isOneHourTaken);
    EXPECT_FALSE(widgets().DailyFailed->activeSelf());
}

TEST_F(QuestScreensTest, TheCompletedPanelCloses) {
    widgets().SetDailyCompleted(true);
    Frames(5);
    EXPECT_EQ(widgets().DailyCompleted->GetComponentInChildren<uikit::Label>()->text.empty(),
              false);
    Tap(CardPart(widgets().DailyCompleted, "Great"));
    Frames(5);
    EXPECT_FALSE(widgets().DailyCompleted->activeSelf());
}

// One button of the rating card, with the status before and after. Later takes 0 to 1 and Close 1
// to 2, so a dismissal adds one; Rate goes from 1 straight to 3 and is the only one to open the
// page.
struct RateChoice {
    const char* button;
    int statusBefore;
    int statusAfter;
    bool opened;
    // GoogleTest finds this by the argument's type and prints the button's name in a failure
    // instead of the struct's bytes.
    friend void PrintTo(const RateChoice& c, std::ostream* os) { *os << c.button; }
};

class RateTest : public QuestScreensTest, public testing::WithParamInterface<RateChoice> {};

TEST_P(RateTest, RatingOpensThePageAndEndsTheAskingADismissalCounts) {
    // A plain pointer for looking at the recording after its ownership has moved to the installed
    // prompt. It must not be used once the earlier prompt is put back at the end.
    platform::RecordingReviewPrompt* prompt = nullptr;
    {
        auto recording = std::make_unique<platform::RecordingReviewPrompt>();
        prompt = recording.get();
        previousPrompt_ = platform::InstallReviewPrompt(std::move(recording));
    }
    state()->rateUsStatus = GetParam().statusBefore;
    widgets().SetRateUs(true);
    Frames(30);
    engine::SceneObject& card = *widgets().RateUs->FindChild("Card");
    Tap(*card.FindChild(GetParam().button));
    Frames(30);
    EXPECT_EQ(state()->rateUsStatus, GetParam().statusAfter);
    EXPECT_EQ(SavedRecord()->rateUsStatus, GetParam().statusAfter);
    EXPECT_FALSE(widgets().RateUs->activeSelf());
    EXPECT_EQ(prompt->opened.size(), GetParam().opened ? 1u : 0u);
    if (GetParam().opened) {
        // rfind with position 0 can match only at the very start, so a result of 0 means the
        // address begins with that text.
        EXPECT_EQ(prompt->opened[0].rfind("https://", 0), 0u);
    }
    platform::InstallReviewPrompt(std::move(previousPrompt_));
}

// Without a name function the cases are numbered from 0 in table order, so moving a row renames
// its test.
INSTANTIATE_TEST_SUITE_P(Choices, RateTest,
                         testing::Values(RateChoice{"Rate", 1, 3, true},
                                         RateChoice{"Later", 0, 1, false},
                                         RateChoice{"Close", 1, 2, false}));

}  // namespace
