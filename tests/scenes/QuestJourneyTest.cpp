#include <gtest/gtest.h>

#include <ctime>

#include "content/ScenePanels.h"
#include "host/uikit/Button.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "progress/DaysInRow.h"
#include "progress/QuestManager.h"
#include "shop/CollectedManager.h"
#include "shop/QuestMenuItem.h"
#include "spawn/SpawnManager.h"
#include "tests/scenes/SceneFixture.h"
#include "tests/support/LocalTime.h"
#include "ui/EndGameScreen.h"
#include "ui/WidgetManager.h"

namespace {

// A new player's first two days, on the game's clock: the day's quests drawn, counted by the
// runs, passed, collected on the end-of-run screen; the next day the unfinished set has run out
// and is replaced, and the daily reward moves on to day two.
class QuestJourney : public scenetest::SceneFixture {
  protected:
    std::int32_t now = testsupport::LocalTime(2026, 5, 4, 20, 30);

    // A start of the game on the clock.
    void StartOnClock() {
        keepMenuOffers = true;
        Start();
        state()->clock = [this] { return now; };
    }
    progress::QuestManager& quests() { return *e().Find<progress::QuestManager>(); }
    std::vector<progress::Quest>& Set() { return quests().Set(); }
    ui::WidgetManager& widgets() { return *e().Find<ui::WidgetManager>(); }
    run::GameFlowManager& flow() { return *e().Find<run::GameFlowManager>(); }
    engine::SceneObject& Part(const ui::WidgetManager::Panel& panel, std::string_view path) {
        engine::SceneObject* o = panel.Get();
        while (o && !path.empty()) {
            const auto slash = path.find('/');
            o = o->FindChild(path.substr(0, slash));
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        EXPECT_NE(o, nullptr);
        return *o;
    }
    // A quest of the real catalogue, as a draw makes it.
    progress::Quest Drawn(int id) {
        const progress::QuestDetails* d = quests().Details(id);
        EXPECT_NE(d, nullptr) << id;
        progress::Quest q;
        q.id = id;
        q.lvl = d->lvl;
        q.goal = d->goal;
        q.type = d->type;
        q.reward = d->reward;
        q.saveProgress = d->saveProgress;
        q.description = d->description;
        return q;
    }
    const progress::Quest& Quest(int id) {
        for (const auto& q : Set())
            if (q.id == id) return q;
        static progress::Quest none;
        ADD_FAILURE() << "no quest " << id;
        return none;
    }
    // Ends the run in play: a death, no resurrection.
    void Die() {
        hero().onDie();
        ASSERT_TRUE(RunUntil([&] { return flow().isOfferOpen() || flow().isEnded(); }, 600));
        if (flow().isOfferOpen()) flow().CancelRessurectiong();
        ASSERT_TRUE(RunUntil([&] { return widgets().EndGame->activeSelf(); }, 120));
        Frames(5);
    }
    player::Player& hero() { return *e().Find<player::Player>(); }
    bool InputOpen() { return e().Find<player::Player>() && hero().CanHandleInput(); }
};

TEST_F(QuestJourney, TwoDaysOfQuestsAndTheDailyReward) {
    // Day one, a fresh install: five quests of level one, and the first run is the tutorial.
    StartOnClock();
    ASSERT_TRUE(RunUntilScene("Game"));
    ASSERT_EQ(Set().size(), 5u);
    for (const auto& q : Set()) EXPECT_EQ(q.lvl, 1);
    EXPECT_EQ(state()->lastTimeQuestsTime, now);
    // A set this test can follow: three runs, a total score, a run's stars.
    Set() = {Drawn(107), Drawn(111), Drawn(101), Drawn(103), Drawn(109)};
    Set()[0].progress = 1;  // this run has counted already
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    PlayTheTutorial();
    const int firstScore = flow().score;
    Die();
    EXPECT_EQ(Quest(111).progress, firstScore) << "the total score counts the run";
    EXPECT_TRUE(Part(widgets().EndGame, "Card/Quests/NoQuests").activeSelf());

    // Two more runs through the end screen's button: the third passes the runs quest.
    for (int run = 2; run <= 3; ++run) {
        Tap(Part(widgets().EndGame, "Card/Restart"));
        ASSERT_TRUE(RunUntilScene("Game", 200));
        ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
        EXPECT_EQ(Quest(107).progress, run);
        Die();
    }
    EXPECT_TRUE(Quest(107).isPassed);
    EXPECT_FALSE(quests().isFinished);
    auto* end = widgets().EndGame->GetComponent<ui::EndGameScreen>();
    ASSERT_EQ(end->rows().size(), 1u);
    auto* row = end->rows()[0]->GetComponent<shop::QuestMenuItem>();
    EXPECT_EQ(row->questProgress.id, 107);
    // Collected on the end screen: paid once, shown in the reward popup.
    const int stars = state()->stars;
    row->getRewardButton->GetComponent<uikit::Button>()->Click();
    Frames(5);
    EXPECT_EQ(state()->stars, stars + Quest(107).reward);
    EXPECT_TRUE(Quest(107).isRewardReceived);
    EXPECT_TRUE(widgets().CollectedItem->activeSelf());
    e().Find<shop::CollectedManager>()->HidePopup();
    Frames(40);

    // Home: the day's reward (offered at this first start) and the badge of four open quests.
    Tap(Part(widgets().EndGame, "Card/Home"));
    ASSERT_TRUE(RunUntilScene("MainMenu", 200));
    Frames(10);
    ASSERT_TRUE(widgets().DaysInRow->activeSelf());
    auto* panels = Panels();
    Tap(*panels->Find("DaysInRow", "Card/Days/Day1/Take"));
    Frames(40);
    EXPECT_EQ(state()->daysInRow, 1);
    EXPECT_EQ(state()->lastTimeDaysInRow, progress::DayStamp(now));
    e().Find<shop::CollectedManager>()->HidePopup();
    Frames(40);
    EXPECT_EQ(
        panels->Find("MainMenu", "Quests/Badge/TMPquestsCount")->GetComponent<uikit::Label>()->text,
        "4");
    const auto dayOne = Set();

    // Day two, the next evening: the set has run out with quests open and is replaced at
    // once; the daily reward comes back the next day.
    now = testsupport::LocalTime(2026, 5, 5, 21, 0);
    NewEngine();
    StartOnClock();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    Frames(10);
    EXPECT_NE(Set(), dayOne);
    EXPECT_EQ(Set().size(), 5u);
    for (const auto& q : Set()) EXPECT_FALSE(q.isPassed);
    EXPECT_EQ(state()->lastTimeQuestsTime, now);
    EXPECT_NEAR(quests().timeLeft, 86400.f, 1.f);
    ASSERT_TRUE(SavedRecord());
    EXPECT_EQ(SavedRecord()->questsProgress->quests, Set());
    ASSERT_TRUE(widgets().DaysInRow->activeSelf());
    // The welcome-back coins of the second start, explained over it.
    auto& collected = *e().Find<shop::CollectedManager>();
    ASSERT_EQ(collected.rows().size(), 1u);
    EXPECT_EQ(collected.rows()[0]->GetComponentInChildren<uikit::Label>(true)->text, "1000");
    collected.HidePopup();
    Frames(40);
    panels = Panels();
    EXPECT_TRUE(panels->Find("DaysInRow", "Card/Days/Day1/Take")->activeSelf());
    const int before = state()->stars;
    Tap(*panels->Find("DaysInRow", "Card/Days/Day1/Take"));
    Frames(40);
    EXPECT_EQ(state()->stars, before + 50);
    EXPECT_EQ(state()->daysInRow, 2) << "the next day moves the streak on";
}

}  // namespace
