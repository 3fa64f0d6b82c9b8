/*
 * Exercises the daily quests from draw to payment: picking a set for the player's level, counting
 * reports towards goals, paying rewards and replacing a set whose time is up. A test usually
 * writes quests and a draw time into the game state through the fixture, calls InitQuests as a
 * start of the game would, then sends reports or moves the clock. InitQuests works out the level,
 * the bonus and the time left from the state, so changes to bestScore or the clock need another
 * call to be seen there. Results are read from the live set and, where saving matters, from the
 * saved record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "core/EventManager.h"
#include "host/engine/Log.h"
#include "progress/QuestDetails.h"
#include "tests/support/LogLines.h"
#include "tests/support/QuestFixture.h"

using progress::Quest;
using progress::QuestType;
using questtest::MakeQuest;
using questtest::QuestFixture;

namespace {

// A best score and the level and set bonus that InitQuests should derive from it.
struct LevelCase {
    int bestScore;
    int lvl;
    int reward;
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << "best " << c.bestScore; }
};

class QuestLevelTest : public QuestFixture, public testing::WithParamInterface<LevelCase> {};

TEST_P(QuestLevelTest, BestScoreSetsTheLevelAndTheBonusAndTheDrawFollowsIt) {
    main->bestScore = GetParam().bestScore;
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false)};
    quests->InitQuests();
    EXPECT_EQ(quests->lvl, GetParam().lvl);
    EXPECT_EQ(quests->reward, GetParam().reward);
    quests->GetDailyQuests();
    // Without this an empty set would pass, because the loop below would check nothing.
    ASSERT_FALSE(Set().empty());
    for (const Quest& q : Set()) EXPECT_EQ(q.lvl, GetParam().lvl);
}

// Each pair sits on both sides of a step: 14 and 15 part level 1 from 2, 34 and 35 part level 2
// from 3. The bonus rises by 100 with each level.
INSTANTIATE_TEST_SUITE_P(Levels, QuestLevelTest,
                         testing::Values(LevelCase{14, 1, 300}, LevelCase{15, 2, 400},
                                         LevelCase{34, 2, 400}, LevelCase{35, 3, 500}));

TEST_F(QuestFixture, DrawTakesFiveOfTheLevelAsFreshQuestsAndAShortLevelGivesWhatThereIs) {
    int updates = 0;
    // A class inside a function cannot use that function's local variables, so the count is
    // reached through a pointer.
    struct Counter {
        int* n;
        void On(core::DailyUpdatedEvent&) { ++*n; }
    } counter{&updates};
    core::EventManager::AddListener(&counter, &Counter::On);

    quests->GetDailyQuests();
    ASSERT_EQ(Set().size(), 5u);
    std::vector<int> ids;
    for (const Quest& q : Set()) {
        EXPECT_EQ(q.lvl, 1);
        EXPECT_EQ(q.progress, 0);
        EXPECT_FALSE(q.isPassed || q.isRewardReceived || q.isNew);
        // The drawn quest carries its own copy of the catalogue's values, and each copied field is
        // compared with the entry of the same id.
        const progress::QuestDetails* d = quests->Details(q.id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(q.goal, d->goal);
        EXPECT_EQ(q.reward, d->reward);
        EXPECT_EQ(q.saveProgress, d->saveProgress);
        EXPECT_EQ(q.description, d->description);
        ids.push_back(q.id);
    }
    std::sort(ids.begin(), ids.end());
    // After sorting, equal ids stand side by side, and unique returns the end just when it found
    // none to drop.
    EXPECT_EQ(std::unique(ids.begin(), ids.end()), ids.end());
    // One event for the whole draw, not one for each of the five quests.
    EXPECT_EQ(updates, 1);

    // Level 3 has only three entries: all three are drawn, with one log line.
    main->bestScore = 40;
    quests->InitQuests();
    engine::LogCapture log;
    quests->GetDailyQuests();
    EXPECT_EQ(Set().size(), 3u);
    EXPECT_EQ(testsupport::LinesWith(log, "the set is short"), 1);
    // The event manager was given the address of a local object, so the listener has to be removed
    // before the test returns.
    core::EventManager::RemoveListener(&counter, &Counter::On);
}

TEST_F(QuestFixture, FractionalSetLengthIsTruncatedForTheDeadlineButNotForANewSet) {
    // The deadline counts whole seconds: 100.7 becomes 100, and 40 seconds after the draw 60 are
    // left, not 60.7.
    quests->timeForChalange = 100.7f;
    main->lastTimeQuestsTime = now - 40;
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false)};
    quests->InitQuests();
    EXPECT_FLOAT_EQ(quests->timeLeft, 60.f);

    // Now 101 seconds since the draw, past the truncated 100. The new set starts with the full
    // 100.7.
    now += 61;
    quests->InitQuests();  // past the deadline: replaced
    EXPECT_FLOAT_EQ(quests->timeLeft, 100.7f);
    EXPECT_EQ(main->lastTimeQuestsTime, now);
}

TEST_F(QuestFixture, StartAfterTheDeadlineWithAnOpenQuestReplacesTheSetAndSavesIt) {
    // 90000 seconds is past the 86400 a set lasts. One of the two quests is still open, so the set
    // is given up, including the quest already passed.
    main->lastTimeQuestsTime = now - 90000;
    main->isDailyResultShowed = true;
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false, true),
             MakeQuest(2, QuestType::TotalCoins, 50, 20, true)};
    quests->InitQuests();
    EXPECT_EQ(Set().size(), 5u);
    // The flag belongs to the old set's result, so a new set has to clear it.
    EXPECT_FALSE(main->isDailyResultShowed);
    EXPECT_FLOAT_EQ(quests->timeLeft, 86400.f);
    auto saved = Saved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lastTimeQuestsTime, now);
    EXPECT_EQ(saved->questsProgress->quests, Set());
}

TEST_F(QuestFixture, StartAfterTheDeadlineWithEveryQuestPassedKeepsTheSetAsFinished) {
    main->lastTimeQuestsTime = now - 90000;
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false, true),
             MakeQuest(2, QuestType::TotalCoins, 50, 20, true, true)};
    // A copy, since InitQuests works on the live set and a reference would compare it with itself.
    const auto before = Set();
    quests->InitQuests();
    EXPECT_EQ(Set(), before);
    // Passed before the game was closed: the next end of a run pays it.
    EXPECT_TRUE(quests->isFinished);
}

// An empty set must not pass for one with every quest passed, or the player would be left with
// nothing to do. It is replaced, timed from now and saved at once.
TEST_F(QuestFixture, ARecordWithNoQuestsIsGivenASetWithItsOwnTime) {
    main->lastTimeQuestsTime = 0;
    Set().clear();
    quests->InitQuests();
    EXPECT_EQ(Set().size(), 5u);
    EXPECT_EQ(main->lastTimeQuestsTime, now);
    EXPECT_FLOAT_EQ(quests->timeLeft, 86400.f);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->questsProgress->quests.size(), 5u);
}

// For a run goal each report is the run's count so far and is compared with the goal by itself.
// Reports below the goal leave progress at 0; the report of 20 passes the quest and then writes
// 20.
TEST_F(QuestFixture, RunCountIsJudgedReportByReportAndPassesAtTheGoal) {
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false)};
    quests->InitQuests();
    for (int stars = 1; stars < 20; ++stars)
        quests->CheckIsCompleted(QuestType::CoinsForRun, stars);
    // Another run: the count starts again, so 19 and 19 do not add up.
    for (int stars = 1; stars < 20; ++stars)
        quests->CheckIsCompleted(QuestType::CoinsForRun, stars);
    EXPECT_FALSE(Set()[0].isPassed);
    EXPECT_EQ(Set()[0].progress, 0);
    quests->CheckIsCompleted(QuestType::CoinsForRun, 20);
    EXPECT_TRUE(Set()[0].isPassed);
    EXPECT_EQ(Set()[0].progress, 20);
}

TEST_F(QuestFixture, TotalsAddUpOverRunsAndThenGoToTheNextOpenQuestOfTheType) {
    // The first two quests are of the kind that adds up reports; the last is a run goal, judged
    // one report at a time.
    Set() = {MakeQuest(2, QuestType::TotalCoins, 50, 20, true),
             MakeQuest(3, QuestType::TotalCoins, 3, 30, true),
             MakeQuest(6, QuestType::AbilitiesCountForRun, 2, 60, false)};
    quests->InitQuests();
    Quest* passed = nullptr;
    struct Catch {
        // The event carries a pointer to the quest inside the live set and not to a copy, which is
        // why the test compares addresses below.
        Quest** got;
        void On(core::QuestCompletedEvent& evt) { *got = evt.quest; }
    } catcher{&passed};
    core::EventManager::AddListener(&catcher, &Catch::On);

    for (int i = 0; i < 49; ++i) quests->CheckIsCompleted(QuestType::TotalCoins, 1);
    EXPECT_EQ(Set()[0].progress, 49);
    EXPECT_EQ(passed, nullptr);
    quests->CheckIsCompleted(QuestType::TotalCoins, 1);
    EXPECT_TRUE(Set()[0].isPassed);
    EXPECT_EQ(passed, &Set()[0]);
    // The first quest is full at 50, so this report goes to the second quest of the type and
    // raises it from 0 to 1. A report is not shared between them.
    quests->CheckIsCompleted(QuestType::TotalCoins, 1);
    EXPECT_EQ(Set()[0].progress, 50);
    EXPECT_EQ(Set()[1].progress, 1);

    // One pick-up at a time never reaches a run goal of two.
    for (int i = 0; i < 10; ++i) quests->CheckIsCompleted(QuestType::AbilitiesCountForRun, 1);
    EXPECT_FALSE(Set()[2].isPassed);
    // A type with no quest in the set changes nothing.
    const auto before = Set();
    quests->CheckIsCompleted(QuestType::ShieldMonsters, 100);
    EXPECT_EQ(Set(), before);
    EXPECT_FALSE(quests->isFinished);
    core::EventManager::RemoveListener(&catcher, &Catch::On);
}

// A saved quest has to stay playable after its entry leaves the catalogue, so the goal of 2 and
// the reward of 45 are taken from the quest itself and not looked up by its id.
TEST_F(QuestFixture, AQuestTheCatalogueNoLongerHoldsCountsAndPaysFromItsOwnFields) {
    Quest gone = MakeQuest(999, QuestType::RunsCount, 2, 45, true);
    gone.description = "quest_retired";
    Set() = {gone};
    quests->InitQuests();
    quests->CheckIsCompleted(QuestType::RunsCount, 1);
    quests->CheckIsCompleted(QuestType::RunsCount, 1);
    EXPECT_TRUE(Set()[0].isPassed);
    EXPECT_EQ(Set()[0].progress, 2);
    EXPECT_TRUE(quests->isFinished);
    main->stars = 0;
    quests->CompleteQuest(Set()[0]);
    EXPECT_EQ(main->stars, 45);
}

TEST_F(QuestFixture, CollectingPaysOnceAndSaves) {
    Set() = {MakeQuest(4, QuestType::RunsCount, 2, 40, true, true),
             MakeQuest(5, QuestType::ScoreForRun, 10, 50, false)};
    quests->InitQuests();
    main->stars = 7;
    // Takes the quest by its place in the live set, so marking it as collected reaches the state
    // and the saved record: 7 + 40 gives 47.
    quests->CompleteQuest(Set()[0]);
    EXPECT_EQ(main->stars, 47);
    EXPECT_TRUE(Set()[0].isRewardReceived);
    EXPECT_FALSE(Set()[1].isRewardReceived);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->stars, 47);
    EXPECT_TRUE(Saved()->questsProgress->quests[0].isRewardReceived);
}

TEST_F(QuestFixture, FinishingTheSetPaysTwiceTheBonusAndTheUncollectedRewardsAndDrawsAgain) {
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false, true),
             MakeQuest(2, QuestType::TotalCoins, 50, 20, true, true),
             MakeQuest(4, QuestType::RunsCount, 2, 40, true)};
    // Collected earlier, so its reward of 10 must be missing from the payment below.
    Set()[0].isRewardReceived = true;
    quests->InitQuests();
    quests->CheckIsCompleted(QuestType::RunsCount, 2);
    ASSERT_TRUE(quests->isFinished);
    main->stars = 100;
    // Moves the clock so that the new set's draw time can be told from the start's time.
    now += 500;
    quests->OnCompleteDailyQuests();
    // Level 1 has a bonus of 300, so 100 + 600 + 20 + 40 gives 760. The rewards of 20 and 40 were
    // passed but not yet collected.
    EXPECT_EQ(main->stars, 100 + 2 * 300 + 20 + 40);
    EXPECT_FALSE(quests->isFinished);
    EXPECT_EQ(Set().size(), 5u);
    EXPECT_EQ(main->lastTimeQuestsTime, now);
    EXPECT_FLOAT_EQ(quests->timeLeft, 86400.f);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->stars, main->stars);
}

TEST_F(QuestFixture, TheCountdownReplacesAnExpiredSetOnlyOutsideTheGameScene) {
    e.scenes().Register("Game", [](engine::Engine&) {});
    e.scenes().Register("MainMenu", [](engine::Engine&) {});
    e.scenes().LoadNow("Game");
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false)};
    quests->timeForChalange = 1.f;
    quests->InitQuests();
    // Runs well past the one-second set. In the Game scene the time left stops at 0 and the set
    // stays, so quests do not change in the middle of a run.
    Frames(120);
    EXPECT_EQ(Set().size(), 1u);
    EXPECT_FLOAT_EQ(quests->timeLeft, 0.f);
    // The pause halts the count.
    e.scenes().LoadNow("MainMenu");
    Frames(1);
    EXPECT_EQ(Set().size(), 5u);
    // The tolerance leaves room for the frame that may already have been counted off the new set's
    // second.
    EXPECT_NEAR(quests->timeLeft, 1.f, 0.02f);
    // With the time scale at 0 another 120 frames must leave the countdown where it was, so it
    // follows scaled time.
    e.time().SetScale(0.f);
    Frames(120);
    EXPECT_NEAR(quests->timeLeft, 1.f, 0.02f);
}

TEST_F(QuestFixture, OneMoreHourLeavesAnHourNowAndAfterARestart) {
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false)};
    // 400 seconds are left at the start. The extra hour makes the time left 3600, not 400 + 3600.
    main->lastTimeQuestsTime = now - 86000;
    quests->InitQuests();
    quests->AddHourCallback();
    EXPECT_FLOAT_EQ(quests->timeLeft, 3600.f);
    EXPECT_TRUE(main->isOneHourTaken);
    ASSERT_TRUE(Saved());
    // The hour is stored by moving the draw time, here to 82800 seconds before now. A restart then
    // needs no special case: 600 seconds later it finds 3000 left.
    EXPECT_EQ(Saved()->lastTimeQuestsTime + 86400, now + 3600);
    now += 600;  // a restart ten minutes later
    quests->InitQuests();
    EXPECT_FLOAT_EQ(quests->timeLeft, 3000.f);
    EXPECT_EQ(Set().size(), 1u);
}

TEST_F(QuestFixture, NewQuestsFromTheResultPanelStartTheirOwnTimeAndSave) {
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false)};
    main->lastTimeQuestsTime = now - 90000;
    // InitQuests is not called before GoToNewQuests here, so the new set's draw time, countdown
    // and save all have to come from that call alone.
    quests->timeLeft = 0.f;
    quests->GoToNewQuests();
    EXPECT_EQ(Set().size(), 5u);
    EXPECT_EQ(main->lastTimeQuestsTime, now);
    EXPECT_FLOAT_EQ(quests->timeLeft, 86400.f);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->questsProgress->quests, Set());
    // Not out of time: a start right after keeps the set.
    const auto drawn = Set();
    // Fails if the old draw time had been kept: 90000 seconds would be past the deadline and the
    // set would be drawn again.
    quests->InitQuests();
    EXPECT_EQ(Set(), drawn);
}

// One saved draw time relative to the clock; a positive offset puts the draw in the future.
struct FutureDrawCase {
    const char* what;
    std::int32_t drawnFromNow;  // seconds from now to the saved draw time
    bool replaced;
    float timeLeft;  // seconds left after the start
    friend void PrintTo(const FutureDrawCase& c, std::ostream* os) { *os << c.what; }
};

class FutureDrawTest : public QuestFixture, public testing::WithParamInterface<FutureDrawCase> {};

// A draw time ahead of the clock would give more time than a set lasts, so an open set is replaced
// and stamped with the current time. One log line is expected in that case and none otherwise.
TEST_P(FutureDrawTest, ASetDrawnOnAClockThatWentBackIsOutOfTime) {
    const FutureDrawCase c = GetParam();
    main->lastTimeQuestsTime = now + c.drawnFromNow;
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false)};
    engine::LogCapture log;
    quests->InitQuests();
    EXPECT_EQ(Set().size(), c.replaced ? 5u : 1u);
    EXPECT_FLOAT_EQ(quests->timeLeft, c.timeLeft);
    EXPECT_EQ(main->lastTimeQuestsTime, c.replaced ? now : now + c.drawnFromNow);
    EXPECT_EQ(testsupport::LinesWith(log, "the clock went back"), c.replaced ? 1 : 0);
    if (c.replaced) {
        ASSERT_TRUE(Saved());
        EXPECT_EQ(Saved()->lastTimeQuestsTime, now);
    }
}

// 315360000 seconds, counting 365 days to a year.
constexpr std::int32_t kTenYears = 10 * 365 * 86400;

// An hour-old set keeps 86400 - 3600 = 82800 seconds. The offsets 0 and 60 show that a draw at
// this very second still counts as valid and one a minute ahead does not.
INSTANTIATE_TEST_SUITE_P(Cases, FutureDrawTest,
                         testing::Values(FutureDrawCase{"drawn an hour ago", -3600, false, 82800.f},
                                         FutureDrawCase{"drawn just now", 0, false, 86400.f},
                                         FutureDrawCase{"drawn a minute ahead", 60, true, 86400.f},
                                         FutureDrawCase{"drawn ten years ahead", kTenYears, true,
                                                        86400.f}));

// A finished set is still owed its payment, so a bad draw time must not replace it. Its time left
// shows 0 and not the ten years the subtraction would give.
TEST_F(QuestFixture, AFinishedSetDrawnInTheFutureWaitsWithNoTimeLeft) {
    main->lastTimeQuestsTime = now + kTenYears;
    Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false, true)};
    quests->InitQuests();
    EXPECT_EQ(Set().size(), 1u);
    EXPECT_TRUE(quests->isFinished);
    EXPECT_FLOAT_EQ(quests->timeLeft, 0.f);
}

TEST_F(QuestFixture, ReportsCountWhateverTheEnvironmentHolds) {
    // A debugging switch once skipped every report when this variable was set.
    setenv("NOCHK", "1", 1);
    Set() = {MakeQuest(4, QuestType::RunsCount, 2, 40, true)};
    quests->InitQuests();
    quests->CheckIsCompleted(QuestType::RunsCount, 1);
    // The variable belongs to the whole process, so it is removed before the checks and later
    // tests do not see it.
    unsetenv("NOCHK");
    EXPECT_EQ(Set()[0].progress, 1);
    EXPECT_FALSE(Set()[0].isPassed);
}

TEST_F(QuestFixture, ASetHoldsOneQuestOfEachTypeWhileTheLevelHasTypesEnough) {
    // Level 1 has six entries of five types (two TotalCoins): every draw takes one of each.
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        // Seeding makes each draw repeatable, and the seed is printed on failure. Five of six
        // entries picked without regard to type would hold both TotalCoins in four choices out of
        // six, so 24 seeds would hardly miss it.
        e.random().Seed(seed);
        quests->GetDailyQuests();
        ASSERT_EQ(Set().size(), 5u) << "seed " << seed;
        std::vector<QuestType> types;
        for (const Quest& q : Set()) types.push_back(q.type);
        std::sort(types.begin(), types.end());
        EXPECT_EQ(std::unique(types.begin(), types.end()), types.end()) << "seed " << seed;
    }
    // Level 2 has five entries of one type: the set still takes five, and says why.
    main->bestScore = 20;
    quests->InitQuests();
    engine::LogCapture log;
    quests->GetDailyQuests();
    ASSERT_EQ(Set().size(), 5u);
    for (const Quest& q : Set()) EXPECT_EQ(q.type, QuestType::TotalScore);
    EXPECT_EQ(testsupport::LinesWith(log, "too few kinds of quest"), 1);
}

TEST(QuestCatalogueTest, BadEntriesAreLeftOutWithALineAndTheRestIsKept) {
    engine::LogCapture log;
    // The first entry is sound. The next four have, in turn, a level of 4, an unknown type, a goal
    // of 0 and no description, and the last item is not an object. That makes the five lines
    // counted below, and none of them stops the reading.
    const auto c = progress::ReadQuestCatalogue(R"({
      "timeForChalange": 3600.5,
      "quests": [
        {"id": 1, "lvl": 1, "type": "RunsCount", "goal": 3, "reward": 10,
         "description": "quest_runs", "saveProgress": true, "icon": "icon_play"},
        {"id": 2, "lvl": 4, "type": "RunsCount", "goal": 3, "reward": 10, "description": "x"},
        {"id": 3, "lvl": 1, "type": "Flying", "goal": 3, "reward": 10, "description": "x"},
        {"id": 4, "lvl": 1, "type": "RunsCount", "goal": 0, "reward": 10, "description": "x"},
        {"id": 5, "lvl": 1, "type": "RunsCount", "goal": 3, "reward": 10},
        7
      ]})",
                                                "fixture");
    ASSERT_EQ(c.quests.size(), 1u);
    EXPECT_FLOAT_EQ(c.timeForChalange, 3600.5f);
    EXPECT_TRUE(c.quests[0].saveProgress);
    EXPECT_EQ(c.quests[0].icon, "icon_play");
    EXPECT_EQ(testsupport::LinesWith(log, "left out"), 5);

    // Text that is not valid JSON gives an empty catalogue and one line carrying the name passed
    // in, so a caller has to be ready for no quests at all.
    engine::LogCapture broken;
    EXPECT_TRUE(progress::ReadQuestCatalogue("[1, 2", "broken").quests.empty());
    EXPECT_EQ(testsupport::LinesWith(broken, "broken: not a quest catalogue"), 1);
}

}  // namespace
