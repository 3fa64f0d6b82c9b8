/*
 * Takes a run through death, the resurrection offer, payment, the end and a restart, and checks
 * the counters, panels and balance after each step. Tests built on Run write score, stars or
 * earlier resurrections straight into the flow and the game state before calling Die, so a case is
 * reached without playing up to it. Outcomes settle some frames after the call that causes them,
 * which is why the helpers step frames until a condition holds. StartOrder tests leave out the
 * ready-made run, because what they check happens while the scene starts.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/PoolManager.h"
#include "host/engine/Log.h"
#include "progress/SaveSystem.h"
#include "run/LevelManager.h"
#include "services/InterstitialAdsManager.h"
#include "shop/BuyLifes.h"
#include "tests/support/LogLines.h"
#include "tests/support/RunFixture.h"
#include "tests/support/ScriptedAdsScope.h"

using runtest::RunFixture;

namespace {

// A run that has reached a given score, with the first tile cleared so nothing kills by chance.
class Run : public RunFixture {
  protected:
    // Clearing comes last: the first fill puts objects on the tile, so clearing before the run has
    // started would leave them there.
    void SetUp() override {
        RunFixture::SetUp();
        StartRun();
        spawner().DestroySpawned();
    }
    // Dies and waits until the end sequence has decided: offer or end.
    void Die() {
        // Waits for either outcome within 600 frames without saying which came, so a test that
        // needs the offer or the end has to check for it.
        player().onDie();
        ASSERT_TRUE(RunUntil([&] { return flow().isOfferOpen() || flow().isEnded(); }, 600));
    }
    // Pays the offer with stars and waits until the character is back and input is open.
    void ComeBack(void (run::GameFlowManager::*choice)()) {
        (flow().*choice)();
        // The choice is a member pointer, so one wait serves both buyHeartForDiamonds and
        // BuyHeartForAdd. It asks CanHandleInput() and not isDead, because the character is alive
        // again some frames before input opens.
        ASSERT_TRUE(RunUntil([&] { return player().CanHandleInput(); }, 600));
    }
};

}  // namespace

TEST_F(Run, TheFirstFillComesAfterOneSecondAndOpensInput) {
    // A fresh load of the scene, on a run that is not the first since the game started.
    e.scenes().LoadNow("Game");
    EXPECT_EQ(main->gameStatus, progress::GameStatus::RUNNING) << "set before the first frame";
    Frames(1);
    EXPECT_FALSE(player().canHandleInput);
    EXPECT_TRUE(flow().isPoolLoaded);
    EXPECT_FLOAT_EQ(flow().delayBeforeGameStarts, 1.f);
    // Brackets the delay: input is still closed after 1 + 55 = 56 frames and open after 66, which
    // fits one second at about sixty frames a second.
    Frames(55);
    EXPECT_FALSE(player().canHandleInput);
    Frames(10);
    EXPECT_TRUE(player().canHandleInput);
    EXPECT_FALSE(spawner().spawnedObjects.empty());
}

struct DeathCase {
    int score;
    int resurrections;
    bool offer;
};

class DeathAt : public Run, public ::testing::WithParamInterface<DeathCase> {};

// Each check uses either the expected offer or its negation, so a state with both panels open, or
// with neither, fails in every case.
TEST_P(DeathAt, OffersAResurrectionFromScoreSixWhileFewerThanFourWereGranted) {
    flow().score = GetParam().score;
    flow().ressurectsCount = GetParam().resurrections;
    Die();
    EXPECT_EQ(flow().isOfferOpen(), GetParam().offer);
    EXPECT_EQ(Open(widgets().RessurectPlayer), GetParam().offer);
    EXPECT_EQ(flow().isEnded(), !GetParam().offer);
    EXPECT_EQ(Open(widgets().EndGame), !GetParam().offer);
    EXPECT_TRUE(flow().leavesAppearing) << "the screen is covered either way";
}

// The cases sit on both sides of each limit: score 5 against 6 with nothing granted, then 3
// against 4 granted at a score of 30, where the score alone would allow an offer.
INSTANTIATE_TEST_SUITE_P(Cases, DeathAt,
                         ::testing::Values(DeathCase{5, 0, false}, DeathCase{6, 0, true},
                                           DeathCase{30, 3, true}, DeathCase{30, 4, false}));

TEST_F(Run, EachResurrectionDoublesThePriceAndTheFourthIsTheLast) {
    main->stars = 1000;
    // A price set here keeps the expected 10, 20, 40 and 80 independent of
    // content::kStartPriceForHeart. Their sum is 150, so 1000 stars last for all four and no
    // payment is refused.
    flow().priceForHeart = 10;
    flow().score = 6;
    int paid = 0;
    for (int price : {10, 20, 40, 80}) {
        Die();
        ASSERT_TRUE(flow().isOfferOpen()) << "price " << price;
        EXPECT_EQ(flow().priceForHeart, price);
        // Read after Die, because a death credits the run's stars to the balance; reading it
        // earlier would mix that credit into the price paid.
        const int before = main->stars;
        ComeBack(&run::GameFlowManager::buyHeartForDiamonds);
        paid += before - main->stars;
        EXPECT_FALSE(Open(widgets().RessurectPlayer));
        EXPECT_FALSE(flow().leavesAppearing) << "uncovered again";
    }
    EXPECT_EQ(paid, 150);
    EXPECT_EQ(flow().ressurectsCount, 4);
    Die();
    EXPECT_TRUE(flow().isEnded()) << "no fifth offer";
}

// The count rises by two but the price doubles only once: from 0 to 2 granted, and from 50 to 100
// at the starting price. With four as the limit, one advertisement uses up half of the
// resurrections.
TEST_F(Run, AResurrectionForAnAdvertisementCountsTwice) {
    flow().score = 6;
    Die();
    ComeBack(&run::GameFlowManager::BuyHeartForAdd);
    EXPECT_EQ(flow().ressurectsCount, 2);
    EXPECT_EQ(flow().priceForHeart, 2 * content::kStartPriceForHeart);
}

// A refused payment must leave everything as it was: no part of the 3 stars is taken, nothing is
// granted, and the offer stays so that it can still be paid after a visit to the shop.
TEST_F(Run, TooFewStarsOpenTheShopAndKeepTheOfferOpen) {
    main->stars = 3;
    flow().score = 6;
    Die();
    flow().buyHeartForDiamonds();
    EXPECT_TRUE(Open(widgets().BuyDiamonds));
    EXPECT_TRUE(flow().isOfferOpen());
    EXPECT_EQ(main->stars, 3);
    EXPECT_EQ(flow().ressurectsCount, 0);
}

// Each death credits only what was collected since the last one. With 12 stars before the first
// death and 5 more before the second, the balance grows by 12 and then by 5, to 17; crediting the
// run's whole total again would give 12 + 17 = 29. Cancelling the offer then ends the run without
// a further credit.
TEST_F(Run, StarsAreCreditedOnceAcrossAResurrection) {
    const int balance = main->stars;
    flow().score = 6;
    flow().AddCoins(12);
    Die();
    EXPECT_EQ(main->stars, balance + 12);
    ComeBack(&run::GameFlowManager::BuyHeartForAdd);
    flow().AddCoins(5);
    Die();
    ASSERT_TRUE(flow().isOfferOpen());
    flow().CancelRessurectiong();
    EXPECT_EQ(main->stars, balance + 17);
    EXPECT_TRUE(flow().isEnded());
}

TEST_F(Run, APanelButtonPressedTwiceActsOnce) {
    main->stars = 1000;
    flow().score = 6;
    Die();
    // The four calls follow each other with no frame between them, so refusing the later ones
    // cannot wait for a frame to pass. Only the first may act: one price is paid, and the count is
    // 1, where the advertisement alone would have added 2.
    flow().buyHeartForDiamonds();
    flow().buyHeartForDiamonds();
    flow().BuyHeartForAdd();
    flow().Ressurect();
    EXPECT_EQ(main->stars, 1000 - content::kStartPriceForHeart);
    EXPECT_EQ(flow().ressurectsCount, 1);
    Frames(1);
    EXPECT_FALSE(Open(widgets().RessurectPlayer));
}

TEST_F(Run, InputStaysClosedBehindTheCoverUntilTheFreshFill) {
    flow().score = 6;
    Die();
    flow().BuyHeartForAdd();
    // Coming back has two stages, so there are two waits: first isDead clears, then the tile is
    // filled and input opens. A single wait for input would step over the moment in between that
    // is checked here.
    ASSERT_TRUE(RunUntil([&] { return !player().isDead; }, 600));
    EXPECT_FALSE(player().CanHandleInput()) << "alive again, but the tile is not filled yet";
    ASSERT_TRUE(RunUntil([&] { return player().CanHandleInput(); }, 600));
    EXPECT_FALSE(spawner().spawnedObjects.empty());
    EXPECT_EQ(flow().score, 6) << "the arrival after coming back is not scored";
}

// A score of 4 is below the six needed for an offer, so this death leads straight to the end. It
// also beats the best score of 3, and the tutorial flag is set to false first so that the change
// to true is seen.
TEST_F(Run, TheEndSettlesTheRunIntoTheGameState) {
    main->tutorialCompleted = false;
    main->bestScore = 3;
    const int runs = main->runsCount;
    flow().score = 4;
    Die();
    ASSERT_TRUE(flow().isEnded());
    EXPECT_EQ(main->runsCount, runs + 1);
    EXPECT_EQ(main->gameStatus, progress::GameStatus::DEFAULT);
    EXPECT_TRUE(main->tutorialCompleted);
    EXPECT_EQ(main->bestScore, 4);
    // An object back in stock is an inactive child of the pool manager's object, so an active
    // child is one the end of the run did not take back.
    const engine::SceneObject& stock = e.Find<core::PoolManager>()->object();
    for (size_t i = 0; i < stock.childCount(); ++i)
        EXPECT_FALSE(stock.child(i).activeSelf()) << stock.child(i).name << " still out";
}

struct AdCase {
    int runsBefore;
    bool noAds;
    bool firstLaunch;
    bool shown;
};

class Interstitial : public Run, public ::testing::WithParamInterface<AdCase> {};

TEST_P(Interstitial, IsShownWhenTheRunCountReachesAMultipleOfEight) {
    // Has to exist before isGameLoaded is set, since that lets the ad service start and make its
    // first load, which is counted below.
    testing_support::ScriptedAdsScope scope;
    main->runsCount = GetParam().runsBefore;
    main->noAds = GetParam().noAds;
    main->isFirstLaunch = GetParam().firstLaunch;
    // The game state's set-up is done: the service starts (unless ads are off) and loads.
    main->isGameLoaded = true;
    // Gives the service frames to start and load before the run ends.
    Frames(3);
    Die();
    EXPECT_EQ(scope.ads->Count("show Interstitial_Android"), GetParam().shown ? 1u : 0u);
    EXPECT_EQ(scope.ads->Count("load Interstitial_Android"),
              GetParam().noAds ? 0u : (GetParam().shown ? 2u : 1u))
        << "one load at the start, and the next one as soon as one is shown";
}

// The count goes up before it is compared: 7, 15 and 23 become 8, 16 and 24 and show an ad, while
// 8 and 16 become 9 and 17 and do not. The last two cases would be due at 8, but are held back by
// noAds, which also stops the loading, and by the first launch, which does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Interstitial,
    ::testing::Values(AdCase{7, false, false, true}, AdCase{6, false, false, false},
                      AdCase{8, false, false, false}, AdCase{15, false, false, true},
                      AdCase{23, false, false, true}, AdCase{16, false, false, false},
                      AdCase{7, true, false, false}, AdCase{7, false, true, false}));

TEST_F(Run, RestartWithoutEnergyOpensTheEnergyShopAndStays) {
    Die();
    // Energy is a condition for restarting, not a price: none blocks the restart, while the next
    // test restarts with 5 and still has 5 afterwards.
    main->energy = 0;
    flow().RestartLevel();
    EXPECT_TRUE(Open(widgets().BuyEnergy));
    EXPECT_TRUE(Open(widgets().EndGame));
    // Leaves time for a wrongly started scene load to show. The score was 0 all along, so isEnded
    // is the telling check: a freshly loaded flow would not have ended.
    Frames(120);
    EXPECT_EQ(flow().score, 0);
    EXPECT_TRUE(flow().isEnded()) << "the same run's screen";
}

TEST_F(Run, RestartLeavesEnergyUnchangedClearsTheBusAndLoadsAFreshRun) {
    flow().score = 3;
    Die();
    main->energy = 5;
    // flow() finds whichever flow is current, so a handle to this one is needed to notice when it
    // is destroyed by the load.
    engine::Handle<run::GameFlowManager> old = &flow();
    flow().RestartLevel();
    flow().RestartLevel();
    EXPECT_EQ(main->energy, 5) << "a run costs no energy";
    EXPECT_FALSE(Open(widgets().EndGame));
    // The bus is reached through static calls and does not go away with the scene, so the restart
    // has to empty it itself. The last check of this test shows that the new scene's components
    // have subscribed again.
    EXPECT_EQ(core::EventManager::SubscriptionCount(), 0u);
    EXPECT_TRUE(e.Find<run::LevelManager>()->leavesAppearing);
    ASSERT_TRUE(RunUntil([&] { return !old.alive(); }, 120)) << "the scene is loaded again";
    ASSERT_TRUE(RunUntil([&] { return player().canHandleInput; }, 120));
    EXPECT_EQ(flow().score, 0);
    EXPECT_FALSE(flow().isEnded());
    EXPECT_GT(core::EventManager::SubscriptionCount(), 0u);
}

TEST_F(Run, CompletedQuestsCountThoseWaitingAtTheStartAndThoseOfTheRun) {
    progress::Quest passed;
    passed.id = 4;
    passed.isPassed = true;
    progress::Quest rewarded = passed;
    rewarded.id = 5;
    rewarded.isRewardReceived = true;
    progress::Quest open;
    open.id = 6;
    // Set before the load because the flow gathers waiting quests as the run starts. Only a quest
    // that is passed and not yet rewarded counts, so 4 is taken while 5 and 6 are left out.
    main->questsProgress->quests = {passed, rewarded, open};
    e.scenes().LoadNow("Game");
    Frames(1);
    EXPECT_EQ(flow().completedQuests, (std::vector<int32_t>{4}));
    core::QuestCompletedEvent evt;
    // The event alone adds the id, although this quest is not marked as passed. A completed goal
    // carries no quest and is entered as -1, in order of arrival.
    evt.quest = &open;
    core::EventManager::Broadcast(evt);
    core::EventManager::Broadcast(core::Events::GoalCompetedEvent);
    EXPECT_EQ(flow().completedQuests, (std::vector<int32_t>{4, 6, -1}));
}

// The order in which the scene's components start, which the run relies on.
class StartOrder : public RunFixture {};

// Reads the first-run flag before its first frame, as the camera zoom does.
class FirstRunReader : public engine::ComponentOf<FirstRunReader> {
  public:
    // Keeps what was seen in the first frame, because the flag is already cleared when the test
    // can look.
    bool sawFirstRun = false;

  protected:
    void FirstFrame() override { sawFirstRun = engine().Find<progress::MainManager>()->isFirstRun; }
};

TEST_F(StartOrder, TheCharacterReadsTheFirstRunBeforeTheRunClearsItAndThePoolStocksFirst) {
    main->isFirstRun = true;
    e.scenes().LoadNow("Game");
    // Made after the run lifecycle, like anything a later part of the scene adds.
    auto& zoom = e.CreateObject("CameraZoom").AddComponent<FirstRunReader>();
    Frames(1);
    // Both checks follow the same single frame, so the flag is read and cleared within it, in that
    // order.
    EXPECT_TRUE(zoom.sawFirstRun);
    EXPECT_FALSE(main->isFirstRun) << "cleared by the run start";
    EXPECT_FLOAT_EQ(flow().delayBeforeGameStarts, 2.5f);
    // The run start laid the first block from a stock made before it.
    EXPECT_TRUE(flow().isPoolLoaded);
    ASSERT_EQ(grid().tilesMap.size(), 3u);
    for (const auto& row : grid().tilesMap)
        for (const auto& t : row) EXPECT_TRUE(t && t->activeSelf());
    // The character read the flag too: it greets.
    Frames(30);
    EXPECT_EQ(player().skeleton->currentAnimation(), "hi");
    // Brings the total to 91 frames, about a second and a half: the greeting is over, yet the 2.5
    // second wait is not.
    Frames(60);
    EXPECT_EQ(player().skeleton->currentAnimation(), "idle");
    // The first fill waits 2.5 s on the first run.
    EXPECT_FALSE(player().canHandleInput);
    ASSERT_TRUE(RunUntil([&] { return player().canHandleInput; }, 200));
    EXPECT_NEAR(e.time().scaledTime(), 2.5, 0.05);
}

TEST_F(StartOrder, TheGridTakesTheNewPhaseBeforeTheCharacter) {
    StartRun();
    // This fixture does not clear the tile as Run does, so a hazard from the first fill could end
    // the hop.
    spawner().DestroySpawned();
    // With turbo the character moves on inside its own new-phase handler, which only works
    // once the grid has already made the reached tile the current one.
    abilities().SetActiveAbility(pickups::AbilityTypes::Turbo, 2, "turbo");
    grid().exitDirection = {0.f, 1.f};
    Press(engine::Key::W);
    ASSERT_TRUE(RunUntil([&] { return flow().score == 1; }, 120));
    // RunUntil stops at the first frame with a score of 1, so being in motion already means that
    // the second move began with the arrival, without another key press.
    EXPECT_TRUE(player().isMoving) << "moved on at once";
    EXPECT_TRUE(grid().nextTile);
}

TEST_F(StartOrder, ASecondRunOfTheSameStartNeitherGreetsNorWaitsLong) {
    main->isFirstRun = true;
    StartRun();
    // Below six, so the death ends the run without an offer to decline.
    flow().score = 1;
    player().onDie();
    ASSERT_TRUE(RunUntil([&] { return flow().isEnded(); }, 600));
    flow().RestartLevel();
    // Still the old flow, although RestartLevel has been called: the load comes in a later frame.
    engine::Handle<run::GameFlowManager> old = &flow();
    ASSERT_TRUE(RunUntil([&] { return !old.alive(); }, 120));
    // The clock has already run through the first run, so the wait is measured from here; 0.05
    // seconds allows for about three frames.
    const double start = e.time().scaledTime();
    ASSERT_TRUE(RunUntil([&] { return player().canHandleInput; }, 200));
    EXPECT_NEAR(e.time().scaledTime() - start, 1.0, 0.05);
    EXPECT_NE(player().skeleton->currentAnimation(), "hi");
}

TEST_F(Run, TheResurrectionPanelsCoinButtonPaysThenResurrects) {
    engine::SceneObject& panel = e.CreateObject("RessurectPanel");
    engine::SceneObject& adButton = e.CreateObject("BuyForAdButton", &panel);
    // The panel is inactive while its button and label are assigned, so its activation below finds
    // both in place.
    panel.SetActive(false);
    auto& lifes = panel.AddComponent<shop::BuyLifes>();
    lifes.BuyForAdButton = &adButton;
    auto& price = e.CreateObject("TMPdiamonds", &panel).AddComponent<uikit::Label>();
    lifes.TMPdiamonds = &price;
    flow().score = 6;
    main->stars = 30;
    Die();
    panel.SetActive(true);
    Frames(1);
    EXPECT_EQ(price.text, std::to_string(content::kStartPriceForHeart));
    EXPECT_TRUE(adButton.activeSelf()) << "the first resurrection may be paid with an ad";
    lifes.BuyLifesForDiamonds();
    EXPECT_TRUE(Open(widgets().BuyDiamonds)) << "30 coins do not pay 50";
    EXPECT_TRUE(flow().isOfferOpen());
    // 80 less the price of 50 leaves 30, the same balance that was too small a moment ago.
    main->stars = 80;
    lifes.BuyLifesForDiamonds();
    EXPECT_EQ(main->stars, 30);
    EXPECT_FALSE(flow().isOfferOpen());
    EXPECT_EQ(flow().ressurectsCount, 1);
    // The ad button is decided anew when the panel is activated, so switching it off and on is
    // enough, with no frame between.
    panel.SetActive(false);
    panel.SetActive(true);
    EXPECT_FALSE(adButton.activeSelf()) << "not after the first resurrection";
}

TEST_F(Run, TheCoinButtonChargesOnlyWhileAResurrectionIsOnOffer) {
    engine::SceneObject& panel = e.CreateObject("RessurectPanel");
    auto& lifes = panel.AddComponent<shop::BuyLifes>();
    main->stars = 500;
    // Before any death, and again right after a paid resurrection (a double tap).
    engine::LogCapture log;
    lifes.BuyLifesForDiamonds();
    EXPECT_EQ(main->stars, 500) << "nothing on offer yet";
    flow().score = 6;
    Die();
    ASSERT_TRUE(flow().isOfferOpen());
    // Read before paying, since the payment doubles it for the next offer.
    const int price = flow().priceForHeart;
    lifes.BuyLifesForDiamonds();
    lifes.BuyLifesForDiamonds();
    EXPECT_EQ(main->stars, 500 - price);
    EXPECT_EQ(flow().ressurectsCount, 1);
    // The charge must already be in the save, with no frame run since the payment.
    const auto saved = progress::SaveSystem::LoadData();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->stars, 500 - price);
    // One line for the press before any death and one for the second press after the paid
    // resurrection.
    EXPECT_EQ(testsupport::LinesWith(log, "no resurrection is on offer"), 2);
}

// A long run from a high balance: the balance stops at its top instead of turning negative.
TEST_F(Run, TheRunsStarsNeverWrapTheCoinBalance) {
    // The balance is 10 short of the top, so 39 stars would pass it by 29. Signed overflow is
    // undefined in C++, so the sum has to be limited before it is made, not corrected afterwards.
    main->stars = std::numeric_limits<std::int32_t>::max() - 10;
    flow().AddCoins(39);
    flow().score = 3;
    Die();
    EXPECT_EQ(main->stars, std::numeric_limits<std::int32_t>::max());
    // The run's own counter needs the same limit, because AddCoins raises it before any death
    // credits the balance.
    flow().stars = std::numeric_limits<std::int32_t>::max();
    flow().AddCoins(1);
    EXPECT_EQ(flow().stars, std::numeric_limits<std::int32_t>::max());
}
