/*
 * Runs the ad components against a scripted ad service and checks what reaches the service, what
 * is logged and which flags the game state ends up with. Start() creates the ads object, and time
 * then moves on by whole frames. Script settings that concern starting or loading have to be set
 * before Start(); those that concern showing an ad can wait until after it. The closing tests need
 * no engine: they load house ad cards from JSON files, first made-up ones, then the game's own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/Ads.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/ScriptedAds.h"
#include "progress/MainManager.h"
#include "services/BannerAdsManager.h"
#include "services/RewardedAdsManager.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/ScriptedAdsScope.h"

namespace {

using Outcome = platform::ScriptedAds::Outcome;
constexpr double kFrame = 1.0 / 60.0;

// The lasting ad object on a bare engine, with a game state whose set-up has run, and a
// scripted service. Two empty scenes stand for the menu and a run.
class Ads : public ::testing::Test {
  protected:
    void SetUp() override {
        core::EventManager::RemoveAllListeners();
        e.scenes().Register("MainMenu", [](engine::Engine&) {});
        e.scenes().Register("Game", [](engine::Engine&) {});
        engine::SceneObject& state = e.CreateObject("GameState");
        // The banner test changes scenes while it still uses `main`; without this the object
        // behind that pointer would go with the old scene.
        state.KeepAcrossScenes();
        main = &state.AddComponent<progress::MainManager>();
    }
    void TearDown() override { core::EventManager::RemoveAllListeners(); }

    // The game state is set up (with `noAds`), then the ads start.
    void Start(bool noAds = false) {
        // Both flags are set before the ads object exists, so its first frame already sees the
        // final noAds. The three frames give the service time to answer the start and the loads.
        main->noAds = noAds;
        main->isGameLoaded = true;
        content::EnsureAdsObject(e);
        Frames(3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) e.Frame(kFrame);
    }
    services::RewardedAdsManager& rewarded() { return *e.Find<services::RewardedAdsManager>(); }
    platform::ScriptedAds& ads() { return *scope.ads; }

    // Members are destroyed in reverse order: the engine and its ad components go first, while the
    // scripted service and the log capture still exist.
    testing_support::ScriptedAdsScope scope;
    engine::LogCapture log;
    engine::Engine e;
    progress::MainManager* main = nullptr;
};

TEST_F(Ads, StartTheServiceThenLoadTheThreeUnitsInOrder) {
    Start();
    // The service starts at creation; the banner anchors itself before its first frame.
    const std::vector<std::string> expected = {
        "initialize leafhop-android", "banner position bottom", "load Rewarded_Android",
        "load Interstitial_Android", "banner load Banner_Android"};
    EXPECT_EQ(ads().calls, expected);
    EXPECT_TRUE(log.Contains("Ads initialization complete."));
    EXPECT_TRUE(log.Contains("Loading Ad: Rewarded_Android\n"));
    EXPECT_TRUE(log.Contains("Ad Loaded: Rewarded_Android\n"));
    EXPECT_TRUE(log.Contains("Loading Ad: Interstitial_Android\n"));
    EXPECT_TRUE(log.Contains("Banner loaded\n"));
    EXPECT_TRUE(main->isRewardedAdsLoaded);
    EXPECT_TRUE(main->isInterstitialAdsLoaded);
    EXPECT_TRUE(main->isBannerAdsLoaded);
    EXPECT_TRUE(rewarded().IsAdReady());
}

TEST_F(Ads, WaitForTheSavedNoAdsBeforeStarting) {
    main->isGameLoaded = false;
    content::EnsureAdsObject(e);
    Frames(5);
    EXPECT_EQ(ads().Count("initialize leafhop-android"), 0u) << "noAds is not known yet";
    main->isGameLoaded = true;
    // One frame is enough, so the wait has to be looked at again as frames pass, not just at
    // creation.
    Frames(1);
    EXPECT_EQ(ads().Count("initialize leafhop-android"), 1u);
}

TEST_F(Ads, WithNoAdsAtStartNothingStartsAndARewardedRequestPaysNothing) {
    Start(/*noAds=*/true);
    EXPECT_EQ(ads().Count("initialize leafhop-android"), 0u);
    EXPECT_EQ(ads().Count("load Rewarded_Android"), 0u);
    EXPECT_FALSE(rewarded().IsAdReady());
    int paid = 0;
    rewarded().ShowAd([&] { ++paid; });
    Frames(10);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(main->isRewardedAdsLoaded);
}

TEST_F(Ads, AFailedStartIsLoggedAndNothingLoads) {
    ads().initializationSucceeds = false;
    Start();
    EXPECT_TRUE(log.Contains("Ads initialization failed: INTERNAL_ERROR - scripted failure"));
    EXPECT_EQ(ads().Count("load Rewarded_Android"), 0u);
    EXPECT_FALSE(main->isRewardedAdsLoaded);
}

TEST_F(Ads, NoFillIsLoggedInEachComponentsOwnForm) {
    ads().fill = false;
    Start();
    // The forms differ in where the colon stands: after the unit's id for the rewarded ad, before
    // it for the interstitial. The banner's line has no id.
    EXPECT_TRUE(log.Contains("Error loading Ad Unit Rewarded_Android: NO_FILL - no fill"));
    EXPECT_TRUE(log.Contains("Error loading Ad Unit: Interstitial_Android - NO_FILL - no fill"));
    EXPECT_TRUE(log.Contains("Banner Error: no banner fill"));
    EXPECT_FALSE(main->isRewardedAdsLoaded || main->isInterstitialAdsLoaded ||
                 main->isBannerAdsLoaded);
    EXPECT_FALSE(rewarded().IsAdReady());
}

// One way a show can end and what must follow. A completion gives paid 1 and loads 2, the start's
// load plus the one that readies the next ad; the other outcomes give paid 0 and loads 1, as
// nothing is loaded again.
struct RewardCase {
    const char* name;
    Outcome outcome;
    int paid;
    std::size_t loads;  // of the rewarded unit, the start's included
    const char* line;
};

class RewardedOutcome : public Ads, public ::testing::WithParamInterface<RewardCase> {};

// The outcome is set after Start() because it bears on showing, not loading. The second argument
// of ShowAd is the text that comes back in the log as "Reward: test".
TEST_P(RewardedOutcome, OnlyACompletionOfOurUnitPaysAndLoadsAgain) {
    Start();
    ads().outcome = GetParam().outcome;
    int paid = 0;
    rewarded().ShowAd([&] { ++paid; }, "test");
    Frames(5);
    EXPECT_EQ(paid, GetParam().paid);
    EXPECT_EQ(ads().Count("load Rewarded_Android"), GetParam().loads);
    EXPECT_TRUE(log.Contains(GetParam().line)) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RewardedOutcome,
    ::testing::Values(
        RewardCase{"Completed", Outcome::Completed, 1, 2, "Rewarded ad completed\nReward: test\n"},
        RewardCase{"Skipped", Outcome::Skipped, 0, 1, ""},
        RewardCase{"Unknown", Outcome::Unknown, 0, 1, ""},
        RewardCase{"OtherUnit", Outcome::CompletedForAnotherUnit, 0, 1, ""},
        RewardCase{"ShowFails", Outcome::ShowFails, 0, 1,
                   "Error showing Ad Unit Rewarded_Android: NOT_READY - scripted show failure"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, TwoRequestsBeforeTheFirstCompletesPayOnlyTheSecondOnce) {
    Start();
    // A show does not use up the ad here, so the second request can go out while the first is
    // pending. The delay is three polls and one frame passes between the requests, so the second
    // callback takes the first one's place before any completion comes.
    ads().consumeOnShow = false;
    ads().completionDelayPolls = 3;
    int first = 0, second = 0;
    rewarded().ShowAd([&] { ++first; });
    Frames(1);
    rewarded().ShowAd([&] { ++second; });
    Frames(10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "both shows complete, but a reward is paid once";
}

TEST_F(Ads, ADelayedCompletionPaysOnlyWhenItComes) {
    Start();
    ads().completionDelayPolls = 30;
    int paid = 0;
    rewarded().ShowAd([&] { ++paid; });
    // With a delay of 30 polls nothing may be paid after 30 frames, and the payment has to come
    // within the next two.
    Frames(30);
    EXPECT_EQ(paid, 0);
    Frames(2);
    EXPECT_EQ(paid, 1);
}

TEST_F(Ads, TheBannerShowsOnTheMenuOnlyAndHidesTheFrameAfterNoAdsIsSet) {
    Start();
    const auto& banner = *e.Find<services::BannerAdsManager>();
    e.scenes().LoadNow("MainMenu");
    Frames(1);
    EXPECT_TRUE(ads().bannerVisible);
    EXPECT_TRUE(banner.isShown());
    e.scenes().LoadNow("Game");
    Frames(1);
    EXPECT_FALSE(ads().bannerVisible) << "never over a run";
    e.scenes().LoadNow("MainMenu");
    Frames(1);
    ASSERT_TRUE(ads().bannerVisible);
    main->noAds = true;
    Frames(1);
    EXPECT_FALSE(ads().bannerVisible);
    Frames(5);
    EXPECT_FALSE(ads().bannerVisible) << "and stays hidden";
    // One show for each of the two menu loads; the frames after noAds was set must not add a
    // third.
    EXPECT_EQ(ads().Count("banner show Banner_Android"), 2u);
}

}  // namespace

namespace {

// The cards are expected in file name order, though 2_good is written first, and a card's name is
// its file name without the extension. The bad files are, in turn, cut-off JSON, a missing banner
// text, a sky given as a word, a picture without sprite or size, and an offer that lacks the
// "map:m3" form.
TEST(HouseAdCards, ABadCardIsLeftOutWithALineAndTheRestAreKeptInOrder) {
    testing_support::TempFolder folder;
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the loader reads it.
    auto write = [&](const char* name, const char* text) { std::ofstream(folder / name) << text; };
    write(
        "2_good.json",
        R"({"title":"t2","body":"b2","banner":"n2","icon":"star","sky":"#a8dadc","offer":"map:m3",)"
        R"("pictures":[{"sprite":"star","at":[10,20],"size":[30,40],"angle":5}]})");
    write("1_good.json", R"({"title":"t1","body":"b1","banner":"n1","icon":"coin"})");
    write("3_broken.json", R"({"title":"t3", "body": )");
    write("4_no_banner.json", R"({"title":"t4","body":"b4","icon":"star"})");
    write("5_bad_sky.json",
          R"({"title":"t5","body":"b5","banner":"n5","icon":"star","sky":"red"})");
    write("6_bad_picture.json",
          R"({"title":"t6","body":"b6","banner":"n6","icon":"star","pictures":[{"at":[1,2]}]})");
    write("7_bad_offer.json",
          R"({"title":"t7","body":"b7","banner":"n7","icon":"star","offer":"hats"})");
    write("notes.txt", "not a card");
    engine::LogCapture log;
    const auto cards = content::LoadHouseAdCards(folder.path().string());
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].title, "t1");
    EXPECT_EQ(cards[1].name, "2_good");
    EXPECT_EQ(cards[1].offer, "map:m3");
    EXPECT_EQ(cards[0].offer, "") << "offers nothing";
    ASSERT_EQ(cards[1].pictures.size(), 1u);
    EXPECT_EQ(cards[1].pictures[0].size.y, 40.f);
    EXPECT_EQ(cards[1].pictures[0].angle, 5.f);
    for (const char* bad : {"3_broken.json", "4_no_banner.json", "5_bad_sky.json",
                            "6_bad_picture.json", "7_bad_offer.json"})
        EXPECT_TRUE(log.Contains(std::string(bad) + " left out")) << bad << "\n" << log.text();
}

// The loader logs "left out" for a card it rejects, so the absence of those words means no card in
// the folder was dropped. Icons and picture sprites are bare names, and each needs an .svg of that
// name in the art folder.
TEST(HouseAdCards, TheGamesOwnCardsAllLoadAndUseRealArt) {
    engine::LogCapture log;
    const auto cards = content::LoadHouseAdCards(LEAFHOP_CONTENT_DIR "/ads");
    EXPECT_GE(cards.size(), 3u);
    EXPECT_FALSE(log.Contains("left out")) << log.text();
    for (const auto& card : cards) {
        EXPECT_TRUE(std::filesystem::exists(LEAFHOP_CONTENT_DIR "/art/" + card.icon + ".svg"))
            << card.name;
        for (const auto& p : card.pictures)
            EXPECT_TRUE(std::filesystem::exists(LEAFHOP_CONTENT_DIR "/art/" + p.sprite + ".svg"))
                << card.name << " " << p.sprite;
    }
}

}  // namespace
