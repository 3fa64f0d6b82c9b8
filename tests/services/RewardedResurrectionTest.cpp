/*
 * Plays a run up to the resurrection offer and takes the ad option, first with a scripted ad
 * service and then with the house ads on the real panel. The scripted tests choose how an ad ends
 * and check the offer, the resurrection count and the stars. The house ad tests tap through the
 * engine's input, so they also cover what lies on top, the pause behind the card and the seconds
 * before it may be closed. In both groups the set-up clears the spawned objects and sets the score
 * before the character dies, and the ad's result needs a few frames to reach the run.
 */
#include <gtest/gtest.h>

#include "host/platform/HouseAds.h"
#include "host/uikit/Button.h"
#include "host/uikit/RectTransform.h"
#include "services/HouseAdScreen.h"
#include "services/InterstitialAdsManager.h"
#include "shop/BuyLifes.h"
#include "tests/support/RunFixture.h"
#include "tests/support/ScriptedAdsScope.h"

namespace {

using Outcome = platform::ScriptedAds::Outcome;

// A run at score 6 whose character has just died: the resurrection panel is open, the ad
// service scripted.
class AdResurrection : public runtest::RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        // Set before the run starts, because the ads do not start until the game state is loaded.
        main->isGameLoaded = true;
        StartRun();
        spawner().DestroySpawned();
        flow().score = 6;
    }
    void Die() {
        player().onDie();
        // Waits for either ending, so a run that ends without an offer fails at the next line
        // instead of using up all 600 tries.
        ASSERT_TRUE(RunUntil([&] { return flow().isOfferOpen() || flow().isEnded(); }, 600));
        ASSERT_TRUE(flow().isOfferOpen());
        // One frame for the panel to bring its ad button up to date; the tests read `interactable`
        // straight after.
        Frames(1);
    }
    uikit::Button& adButton() {
        return *widgets()
                    .RessurectPlayer->FindChild("Card")
                    ->FindChild("BuyForAdButton")
                    ->GetComponent<uikit::Button>();
    }
    testing_support::ScriptedAdsScope scope;
};

struct AdOutcomeCase {
    const char* name;
    Outcome outcome;
    bool resurrected;
};

class AdOutcome : public AdResurrection, public ::testing::WithParamInterface<AdOutcomeCase> {};

// The five cases differ in the ad's ending alone. Only Completed closes the offer and raises the
// count from 0 to 1; after the other four the panel stays open and the run has not ended.
TEST_P(AdOutcome, TheAdOptionResurrectsOnlyWhenTheAdIsWatchedToTheEnd) {
    scope.ads->outcome = GetParam().outcome;
    Die();
    const int stars = main->stars;
    ASSERT_TRUE(adButton().interactable);
    adButton().Click();
    Frames(5);
    EXPECT_EQ(flow().isOfferOpen(), !GetParam().resurrected);
    EXPECT_EQ(Open(widgets().RessurectPlayer), !GetParam().resurrected);
    EXPECT_EQ(flow().ressurectsCount, GetParam().resurrected ? 1 : 0)
        << "the ad pays for one resurrection, not two";
    EXPECT_EQ(main->stars, stars) << "an ad costs no stars";
    if (GetParam().resurrected) {
        // The count alone does not prove a playable run, so this waits until the character takes
        // input again.
        EXPECT_TRUE(RunUntil([&] { return player().CanHandleInput(); }, 600));
    }
    EXPECT_FALSE(flow().isEnded());
}

INSTANTIATE_TEST_SUITE_P(Cases, AdOutcome,
                         ::testing::Values(AdOutcomeCase{"Completed", Outcome::Completed, true},
                                           AdOutcomeCase{"Skipped", Outcome::Skipped, false},
                                           AdOutcomeCase{"Unknown", Outcome::Unknown, false},
                                           AdOutcomeCase{"ShowFails", Outcome::ShowFails, false},
                                           AdOutcomeCase{"OtherUnit",
                                                         Outcome::CompletedForAnotherUnit, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdResurrection, TheAdOptionIsDisabledWithNoAdsOrWithoutAnAd) {
    // The ad was already loaded during set-up, so here it is `noAds` alone that greys the option.
    main->noAds = true;
    Die();
    EXPECT_FALSE(adButton().interactable);
    // A click on the disabled button must not get through: no show reaches the service, and the
    // offer stays open.
    adButton().Click();
    Frames(5);
    EXPECT_TRUE(flow().isOfferOpen());
    EXPECT_EQ(scope.ads->Count("show Rewarded_Android"), 0u);
    // The button follows the flag from frame to frame, so the option is back after one frame
    // without reopening the panel.
    main->noAds = false;
    Frames(1);
    EXPECT_TRUE(adButton().interactable);
    // A show uses the loaded ad; a skipped one is not replaced, so the option goes grey.
    scope.ads->outcome = Outcome::Skipped;
    adButton().Click();
    Frames(5);
    EXPECT_TRUE(flow().isOfferOpen());
    EXPECT_FALSE(adButton().interactable);
}

TEST_F(AdResurrection, ALateCompletionAfterThePanelWasRefusedResurrectsNobody) {
    // The ad completes after 120 polls. The offer is refused two frames after the click and 130
    // more frames are run, so the completion arrives when the run is already over and must change
    // nothing.
    scope.ads->completionDelayPolls = 120;
    Die();
    adButton().Click();
    Frames(2);
    flow().CancelRessurectiong();
    ASSERT_TRUE(flow().isEnded());
    Frames(130);
    EXPECT_EQ(flow().ressurectsCount, 0);
    EXPECT_TRUE(Open(widgets().EndGame));
}

// The house ads on the real panel: the game pauses behind the card and takes no input; the
// close before five seconds skips, after them completes, and the game resumes as it was.
class HouseAdResurrection : public runtest::RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        platform::HouseAds::Settings settings;
        settings.cards = 3;
        settings.units = {{"Rewarded_Android", platform::HouseAds::Format::Rewarded},
                          {"Interstitial_Android", platform::HouseAds::Format::Interstitial}};
        // The service has to be in place before the run starts, since the ads load their units
        // from whichever service is installed then. The one it replaces is kept for TearDown.
        auto service = std::make_unique<platform::HouseAds>(settings);
        house = service.get();
        previous = platform::InstallAdService(std::move(service));
        main->isGameLoaded = true;
        StartRun();
        spawner().DestroySpawned();
        flow().score = 6;
        player().onDie();
        ASSERT_TRUE(RunUntil([&] { return flow().isOfferOpen(); }, 600));
        Frames(2);
    }
    void TearDown() override {
        // The run is taken down first, while the house ads are still installed; only then does the
        // earlier service return.
        RunFixture::TearDown();
        platform::InstallAdService(std::move(previous));
    }
    services::HouseAdScreen& screen() { return *e.Find<services::HouseAdScreen>(); }
    engine::SceneObject& Child(engine::SceneObject& o, const char* name) {
        return *o.FindChild(name);
    }
    engine::SceneObject& adCard() { return Child(*screen().adPanel, "Card"); }
    // Sends a real press and release at the middle of the target, so whatever lies on top there
    // receives it, unlike Click() on a button. The frame between the two lets the press be read
    // before the release.
    void Tap(engine::SceneObject& target) {
        const engine::Vec2 at = target.GetComponent<uikit::RectTransform>()->screenRect().centre();
        e.input().PointerDown(at);
        Frames(1);
        e.input().PointerUp(at);
        Frames(1);
    }
    engine::SceneObject& adButton() {
        return Child(Child(*widgets().RessurectPlayer, "Card"), "BuyForAdButton");
    }
    platform::HouseAds* house = nullptr;
    std::unique_ptr<platform::AdService> previous;
};

TEST_F(HouseAdResurrection, ASkipBeforeFiveSecondsLeavesThePanelAsItWas) {
    // Taken before the ad opens, to compare with the scale after it closes.
    const float scale = e.time().scale();
    Tap(adButton());
    Frames(1);
    ASSERT_TRUE(screen().isShowing());
    EXPECT_EQ(e.time().scale(), 0.f) << "paused behind the ad";
    EXPECT_TRUE(screen().skipButton->activeSelf());
    EXPECT_FALSE(screen().closeButton->activeSelf());
    // A tap where the panel's refusal lies reaches the ad's veil, not the panel.
    Tap(Child(Child(*widgets().RessurectPlayer, "Card"), "NoThanks"));
    EXPECT_TRUE(flow().isOfferOpen());
    // About one second at 60 frames a second, well short of the five that count as watched.
    Frames(60);
    Tap(*screen().skipButton);
    EXPECT_FALSE(screen().isShowing());
    Frames(3);
    EXPECT_TRUE(flow().isOfferOpen());
    EXPECT_EQ(flow().ressurectsCount, 0);
    EXPECT_EQ(e.time().scale(), scale) << "resumed as it was";
    EXPECT_TRUE(adButton().GetComponent<uikit::Button>()->interactable)
        << "the house cards stay loaded: the player may try again";
}

TEST_F(HouseAdResurrection, TheCloseAfterFiveSecondsCompletesAndResurrects) {
    Tap(adButton());
    Frames(1);
    ASSERT_TRUE(screen().isShowing());
    // 290 frames fall just short of five seconds at 60 a second, and 20 more pass the 300. The
    // count runs on while the game's time scale is 0, so it cannot depend on scaled time.
    Frames(5 * 60 - 10);
    EXPECT_TRUE(screen().skipButton->activeSelf()) << "not yet";
    Frames(20);
    EXPECT_FALSE(screen().skipButton->activeSelf());
    ASSERT_TRUE(screen().closeButton->activeSelf());
    // Escape is the close; the pause menu does not hear it.
    e.input().KeyPressed(engine::Key::Escape);
    Frames(1);
    e.input().KeyReleased(engine::Key::Escape);
    EXPECT_FALSE(screen().isShowing());
    Frames(3);
    EXPECT_FALSE(Open(widgets().PauseMenu));
    // The completed ad closes the offer and pays for one resurrection, with the same result as the
    // scripted completion.
    EXPECT_FALSE(flow().isOfferOpen());
    EXPECT_EQ(flow().ressurectsCount, 1);
    EXPECT_TRUE(RunUntil([&] { return player().CanHandleInput(); }, 600));
}

TEST_F(HouseAdResurrection, AnInterstitialClosesOnlyAfterTwoSeconds) {
    // Refusing the offer ends the run, so the interstitial opens over the end panel, which must
    // still be there when the ad has closed.
    flow().CancelRessurectiong();
    e.Find<services::InterstitialAdsManager>()->ShowAd();
    Frames(2);
    ASSERT_TRUE(screen().isShowing());
    EXPECT_FALSE(screen().skipButton->activeSelf()) << "nothing to skip";
    // Called directly, past the buttons: the two-second limit is kept by Close() itself and not
    // just by hiding the close button.
    screen().Close();
    EXPECT_TRUE(screen().isShowing()) << "too early";
    Frames(2 * 60);
    ASSERT_TRUE(screen().closeButton->activeSelf());
    Tap(*screen().closeButton);
    EXPECT_FALSE(screen().isShowing());
    EXPECT_TRUE(Open(widgets().EndGame));
}

}  // namespace
