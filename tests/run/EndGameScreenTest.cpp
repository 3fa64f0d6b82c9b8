/*
 * Ends runs in the game scene and checks what the end-of-run screen then shows and pays: the
 * best-score line, the rating offer, the run's stars, the passed quests and the bonus for a
 * finished set. The fixture installs a small quest set and starts a run; tests change the saved
 * state or the run's values and call EndWith, which plays through the death and turns down a
 * resurrection. The screen and the star total are read after that, since they settle only once the
 * run has ended. Ads come from a scripted source whose outcome a test can choose.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "host/engine/Log.h"
#include "host/text/LocalizationBinding.h"
#include "progress/QuestManager.h"
#include "shop/QuestMenuItem.h"
#include "tests/support/QuestFixture.h"
#include "tests/support/RunFixture.h"
#include "tests/support/ScriptedAdsScope.h"
#include "ui/EndGameScreen.h"

namespace {

using progress::QuestType;
using questtest::MakeQuest;

// The end-of-run screen of the real game scene, opened by a run that ends.
class EndGame : public runtest::RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        quests().UseCatalogue(questtest::SmallCatalogue());
        main->isGameLoaded = true;
        main->lastTimeQuestsTime = core::Utils::CurrentTime();
        // After the type come the goal and the reward: quest 5 needs a score of 10 and pays 50.
        // The tests depend on these numbers and on the positions, so Set()[2] is quest 5 and not
        // quest 2.
        Set() = {MakeQuest(1, QuestType::CoinsForRun, 20, 10, false),
                 MakeQuest(2, QuestType::TotalCoins, 50, 20, true),
                 MakeQuest(5, QuestType::ScoreForRun, 10, 50, false),
                 MakeQuest(4, QuestType::RunsCount, 2, 40, true)};
        StartRun();
        // Clears what the start of the run spawned, so the run ends when the test ends it and not
        // on a hazard.
        spawner().DestroySpawned();
    }
    progress::QuestManager& quests() { return *e.Find<progress::QuestManager>(); }
    std::vector<progress::Quest>& Set() { return quests().Set(); }
    ui::EndGameScreen& screen() { return *widgets().EndGame->GetComponent<ui::EndGameScreen>(); }
    // Ends the run with this score: a death, and no resurrection.
    void EndWith(int score) {
        flow().score = score;
        player().onDie();
        // A death can lead to a resurrection offer or straight to the end, so both are waited for
        // and an open offer is declined. A failed assert leaves only this helper; the calling test
        // carries on.
        ASSERT_TRUE(RunUntil([&] { return flow().isOfferOpen() || flow().isEnded(); }, 600));
        if (flow().isOfferOpen()) flow().CancelRessurectiong();
        ASSERT_TRUE(flow().isEnded());
        Frames(2);
    }
    std::string BestLine() { return screen().bestScoreEvent->entry(); }

    // Installed before the run starts, so the rewarded ad loads from it.
    testing_support::ScriptedAdsScope scope;
};

struct RateCase {
    int score;       // against a best of 10
    int runsBefore;  // runs ended before this one since the start
    bool firstLaunch;
    int rateUsStatus;
    bool offered;
    friend void PrintTo(const RateCase& c, std::ostream* os) {
        *os << "score " << c.score << " after " << c.runsBefore << " runs"
            << (c.firstLaunch ? ", first start" : "") << ", status " << c.rateUsStatus;
    }
};

class EndGameRate : public EndGame, public testing::WithParamInterface<RateCase> {};

TEST_P(EndGameRate, RatingIsOfferedOnlyOnARecordFromTheFifthRunOfAStartOn) {
    const RateCase c = GetParam();
    main->bestScore = 10;
    // The count includes the run under way: four runs before it make 5, where the rating is
    // offered, and three make 4, where it is not.
    main->runsCount = 1 + c.runsBefore;
    main->isFirstLaunch = c.firstLaunch;
    main->rateUsStatus = c.rateUsStatus;
    main->wasReviewAsked = c.rateUsStatus > 2;
    EndWith(c.score);
    EXPECT_EQ(Open(widgets().RateUs), c.offered);
    // True either from the offer just made or from the starting state: with status 3 nothing is
    // offered, yet the flag stays set.
    EXPECT_EQ(main->wasReviewAsked, c.offered || c.rateUsStatus > 2);
    // 10 is a new player's best, never reached by a run.
    EXPECT_EQ(BestLine(), c.score > 10 ? "new_record_first" : "best_score");
    // The line carries the best from before the run, so a score of 11 still shows 10.
    EXPECT_EQ(screen().bestScoreEvent->arguments(), std::vector<std::string>{"10"});
    EXPECT_EQ(screen().totalScore->text, std::to_string(c.score));
}

INSTANTIATE_TEST_SUITE_P(Cases, EndGameRate,
                         testing::Values(RateCase{11, 4, false, 0, true},   // fifth run
                                         RateCase{11, 3, false, 0, false},  // fourth run
                                         RateCase{11, 9, false, 2, true},
                                         RateCase{10, 6, false, 0, false},    // equal: no record
                                         RateCase{11, 6, true, 0, false},     // the first start
                                         RateCase{11, 6, false, 3, false}));  // rated already

struct BestLineCase {
    int best;
    int score;
    const char* entry;
    friend void PrintTo(const BestLineCase& c, std::ostream* os) {
        *os << "best " << c.best << ", score " << c.score;
    }
};

class EndGameBestLine : public EndGame, public testing::WithParamInterface<BestLineCase> {};

// A best of 10 counts as not yet reached by a run, so 18 against it is a first record, while 18
// against 14 is an ordinary one. Equalling the best is no record. The argument is the earlier best
// in every case, also when it was not beaten.
TEST_P(EndGameBestLine, ARecordNamesTheBestItBeatOnlyWhenARunHadReachedIt) {
    const BestLineCase c = GetParam();
    main->bestScore = c.best;
    EndWith(c.score);
    EXPECT_EQ(BestLine(), c.entry);
    EXPECT_EQ(screen().bestScoreEvent->arguments(),
              std::vector<std::string>{std::to_string(c.best)});
}

INSTANTIATE_TEST_SUITE_P(Cases, EndGameBestLine,
                         testing::Values(BestLineCase{10, 18, "new_record_first"},  // first best
                                         BestLineCase{14, 18, "new_record"},
                                         BestLineCase{18, 18, "best_score"},
                                         BestLineCase{10, 4, "best_score"}));

TEST_F(EndGame, TheStarsShownAreTheRunsOwnAlsoAfterAResurrection) {
    main->stars = 100;
    flow().AddCoins(11);
    flow().score = 8;
    player().onDie();
    ASSERT_TRUE(RunUntil([&] { return flow().isOfferOpen(); }, 600));
    flow().Ressurect();  // as a watched ad pays it
    ASSERT_TRUE(RunUntil([&] { return player().CanHandleInput(); }, 600));
    // The run goes on after the resurrection, so the tile is cleared again before more stars are
    // added and the run is ended on purpose.
    spawner().DestroySpawned();
    flow().AddCoins(2);
    EndWith(9);
    // The 11 stars from before the resurrection and the 2 after it make 13 on the screen, and 100
    // + 13 in the total. The callback then adds 25 to both, without an ad being shown: 138 and 38.
    EXPECT_EQ(main->stars, 113);
    EXPECT_EQ(screen().TMPcoins->text, "13");
    screen().AddFreeCoinsCallback();
    EXPECT_EQ(main->stars, 138);
    EXPECT_EQ(screen().TMPcoins->text, "38");
}

TEST_F(EndGame, ASecondRecordInTheSameStartIsNotAskedAgain) {
    main->bestScore = 10;
    main->runsCount = 6;
    // The score is a record and the count is past the fifth run, so the flag set here is what this
    // test is about.
    main->wasReviewAsked = true;
    EndWith(12);
    EXPECT_FALSE(Open(widgets().RateUs));
}

TEST_F(EndGame, QuestsPassedThisRunAreListedAndTheRunReportsItsScore) {
    Set()[1].isPassed = true;  // passed in an earlier run, not collected
    Set()[1].progress = 50;
    EndWith(12);  // passes the ScoreForRun quest
    EXPECT_TRUE(Set()[2].isPassed);
    EXPECT_TRUE(screen().questsContainer->activeSelf());
    EXPECT_FALSE(screen().noQuests->activeSelf());
    ASSERT_EQ(screen().rows().size(), 2u);
    // The rows follow the order of the set, and a quest passed earlier but not collected is listed
    // beside the one passed now: id 2 at position 1, then id 5 at position 2.
    EXPECT_EQ(screen().rows()[0]->GetComponent<shop::QuestMenuItem>()->questProgress.id, 2);
    EXPECT_EQ(screen().rows()[1]->GetComponent<shop::QuestMenuItem>()->questProgress.id, 5);
    EXPECT_FLOAT_EQ(screen().rows()[0]->localScale.x, 0.9f);
    EXPECT_FLOAT_EQ(screen().slider->maxValue(), 10.f);
    // The score of 12 lies beyond the bar's end of 10, so the value stops there.
    EXPECT_FLOAT_EQ(screen().slider->value(), 10.f) << "a bar that holds the best";
    EXPECT_TRUE(screen().quests->activeSelf());
}

TEST_F(EndGame, ARunThatPassedNoQuestShowsTheEmptyLine) {
    // Stays below the goal of 10 of the ScoreForRun quest.
    EndWith(3);
    EXPECT_FALSE(screen().questsContainer->activeSelf());
    EXPECT_TRUE(screen().noQuests->activeSelf());
    EXPECT_TRUE(screen().rows().empty());
}

TEST_F(EndGame, AFinishedSetIsPaidTwiceItsBonusWithTheUncollectedRewardsAndReplaced) {
    for (auto& q : Set()) {
        q.isPassed = true;
        q.progress = q.goal;
    }
    Set()[0].isRewardReceived = true;  // 10 already collected
    // Called after the quests are edited, so that isFinished takes their new state into account.
    quests().InitQuests();
    ASSERT_TRUE(quests().isFinished);
    main->stars = 0;
    flow().stars = 0;
    EndWith(2);
    // Comes to 710: the doubled bonus of 300 plus the three rewards not yet collected. The first
    // quest's 10 is left out, and both star counts start at 0 so nothing else enters the sum.
    EXPECT_EQ(main->stars, 2 * 300 + 20 + 50 + 40);
    EXPECT_TRUE(Open(widgets().DailyCompleted));
    EXPECT_FALSE(screen().quests->activeSelf());
    EXPECT_TRUE(screen().noQuests->activeSelf());
    EXPECT_FALSE(quests().isFinished);
    // The fixture's set has four quests, so a size of five shows that a new set took its place.
    EXPECT_EQ(Set().size(), 5u);
    for (const auto& q : Set()) EXPECT_FALSE(q.isPassed);
}

TEST_F(EndGame, FreeStarsForAnAdArePaidOnceAndAFailedAdPaysNothing) {
    Frames(3);
    flow().stars = 4;
    EndWith(3);
    // Read after the run has ended, so the run's own 4 stars do not count as payment for the ad.
    const int before = main->stars;
    scope.ads->consumeOnShow = false;  // one loaded ad serves both tries
    scope.ads->outcome = platform::ScriptedAds::Outcome::Skipped;
    screen().AddFreeCoins();
    Frames(10);
    EXPECT_EQ(main->stars, before);
    // After a skipped ad the offer stays up, which lets the second try below go ahead.
    EXPECT_TRUE(screen().addCoinsForAd->activeSelf());

    scope.ads->outcome = platform::ScriptedAds::Outcome::Completed;
    screen().AddFreeCoins();
    ASSERT_TRUE(RunUntil([&] { return main->stars != before; }, 120));
    // Runs on after the first change in the total, so a second payment would show up as more than
    // 25. The screen adds the same 25 to the run's 4 stars, giving 29.
    Frames(10);
    EXPECT_EQ(main->stars, before + 25);
    EXPECT_EQ(screen().TMPcoins->text, "29");
    EXPECT_FALSE(screen().addCoinsForAd->activeSelf());
}

}  // namespace
