/*
 * Plays through the menu's shops by taps and direct handler calls, lets frames pass until a panel
 * opens or closes, then compares the labels, the live state and the saved record. The fixtures
 * build on one another: panel and label lookups come first, the free reward adds scripted ads, and
 * the skin shop adds a private analytics folder and empty balances, which the map tests reuse. A
 * test sets its balances before it opens a shop. The restart tests call NewEngine, then Start,
 * then wait for the menu, and look everything up again, because state and panels then belong to
 * the new engine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "core/Utils.h"
#include "host/engine/Log.h"
#include "host/platform/AnalyticsSink.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "host/uikit/Slider.h"
#include "player/Player.h"
#include "progress/EnergyTimer.h"
#include "run/GameFlowManager.h"
#include "shop/CollectedManager.h"
#include "shop/EnergyShop.h"
#include "shop/FreeDiamond.h"
#include "shop/MapsManager.h"
#include "shop/SkinShopManager.h"
#include "tests/scenes/SceneFixture.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/LogLines.h"
#include "tests/support/ScriptedAdsScope.h"
#include "ui/EnergyBar.h"
#include "ui/MenuScenery.h"
#include "ui/WidgetManager.h"
#include "world/TileManager.h"

namespace {

// A fixed time in seconds for the energy tests to hand to the state as its clock, so that only
// what a test adds to it counts as elapsed.
constexpr std::int32_t kEconomyNow = 1750000000;

// The economy around the run, through the real scenes and their buttons: energy, its shop and
// its clock, the diamonds shop, the skins and the maps. The ones that are only inputs and checks
// are in tests/journeys/economy.txt.
class EconomyJourney : public scenetest::SceneFixture {
  protected:
    // The handle is tested before it is followed, so an absent panel counts as closed and the
    // check can be polled from RunUntil.
    bool Open(const ui::WidgetManager::Panel& panel) {
        return panel.Get() != nullptr && panel->activeInHierarchy();
    }
    // The object must carry the Label itself, as the component is used unchecked; callers
    // therefore go down to the "TMP" child first.
    std::string Text(engine::SceneObject& o) { return o.GetComponent<uikit::Label>()->text; }
    // Looked up again on each call, so it follows the engine in use and not one that a restart has
    // replaced.
    engine::SceneObject& EnergyBar() {
        return *widgets().MainMenu->FindChild("TopBar")->FindChild("EnergyBar");
    }
};

TEST_F(EconomyJourney, LowEnergyShowsItsClockAndTheShopRefillsIt) {
    ReturningPlayer([](progress::MainManager& m) {
        m.energy = 5;
        m.diamonds = 12;
        m.hasEndlessEnergy = false;
    });
    // With the clock frozen and the last energy time equal to it, no step is owed: the count stays
    // at 5 and the countdown stands at its beginning.
    state()->clock = [] { return kEconomyNow; };
    state()->lastEnergyTime = kEconomyNow;
    Frames(30);
    EXPECT_EQ(Text(*EnergyBar().FindChild("TMP")), "5/20");
    engine::SceneObject& timer = *EnergyBar().FindChild("Timer");
    EXPECT_TRUE(timer.activeSelf());
    // Accepts 4:50 to 5:09, so a five-minute countdown passes whether or not its first seconds
    // have already been taken off. The expression must match the whole text.
    EXPECT_THAT(Text(*timer.FindChild("TMP")), testing::MatchesRegex("(4:5|5:0)[0-9]"));

    Tap(EnergyBar());
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyEnergy); }, 60));
    Frames(30);
    // The refill costs 5 diamonds and lifts the bar to its ceiling: 12 - 5 leaves 7, and energy
    // goes from 5 to 20.
    Tap(Child(widgets().BuyEnergy, "Card", "Refill"));
    EXPECT_EQ(state()->energy, 20);
    EXPECT_EQ(state()->diamonds, 12 - 5);
    // Stops here when nothing was saved, since the lines below dereference the record.
    ASSERT_TRUE(SavedRecord().has_value());
    EXPECT_EQ(SavedRecord()->diamonds, 7) << "the refill is saved at once";
    EXPECT_EQ(SavedRecord()->energy, 20);
    EXPECT_TRUE(Open(widgets().BuyEnergy)) << "the shop stays open";
    Tap(*widgets().BuyEnergy->FindChild("Card")->FindChild("Close"));
    ASSERT_TRUE(RunUntil([&] { return !Open(widgets().BuyEnergy); }, 120));
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(EconomyJourney, AFullBarCannotBeBoughtAgainAndItsButtonIsGreyed) {
    ReturningPlayer([](progress::MainManager& m) {
        m.energy = 20;
        m.diamonds = 12;
        m.hasEndlessEnergy = false;
    });
    Tap(EnergyBar());
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyEnergy); }, 60));
    Frames(30);
    engine::SceneObject& refill = Child(widgets().BuyEnergy, "Card", "Refill");
    EXPECT_FALSE(refill.GetComponent<uikit::Button>()->interactable);
    // Capture starts just before the forced press, so the single line counted below can only come
    // from what follows.
    engine::LogCapture log;
    refill.GetComponent<uikit::Button>()->interactable = true;  // as a stale press would find it
    // The handler is called without a tap, so the refusal has to come from its own check of the
    // energy and not from the greyed button. A full bar must not lead to the diamonds shop either,
    // unlike a short balance.
    widgets().BuyEnergy->GetComponent<shop::EnergyShop>()->ButFullEnergy();
    EXPECT_EQ(state()->diamonds, 12);
    EXPECT_EQ(state()->energy, 20);
    EXPECT_FALSE(Open(widgets().BuyDiamonds));
    EXPECT_EQ(testsupport::LinesWith(log, "the bar is full"), 1);
    // One frame is enough for the shop to work out the button's state again and overwrite the
    // value forced above.
    Frames(1);
    EXPECT_FALSE(refill.GetComponent<uikit::Button>()->interactable);
    // One step below the ceiling the refill is worth buying again.
    state()->energy = 19;
    Frames(1);
    EXPECT_TRUE(refill.GetComponent<uikit::Button>()->interactable);
    // The price does not shrink with the gap: a single missing step costs the same 5 diamonds, 12
    // down to 7.
    Tap(refill);
    EXPECT_EQ(state()->energy, 20);
    EXPECT_EQ(state()->diamonds, 7);
}

TEST_F(EconomyJourney, EndlessEnergyIsShownAsEndlessNotAsACount) {
    // Checks that the prepared record really has endless energy. A failed ASSERT in here leaves
    // only the callback, not the test.
    ReturningPlayer([](progress::MainManager& m) { ASSERT_TRUE(m.hasEndlessEnergy); });
    EXPECT_EQ(Text(*EnergyBar().FindChild("TMP")), ui::EnergyBar::kEndlessSign);
    // The bar is drawn full, at the ceiling of 20, while the label beside it shows the sign in
    // place of a count.
    EXPECT_FLOAT_EQ(EnergyBar().FindChild("Back")->GetComponent<uikit::Slider>()->value(), 20.f);
    Tap(EnergyBar());
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyEnergy); }, 60));
    Frames(30);
    engine::SceneObject& shopBar = *widgets().BuyEnergy->FindChild("Card")->FindChild("EnergyBar");
    const auto* words = shopBar.FindChild("TMP")->GetComponent<text::LocalizationBinding>();
    ASSERT_NE(words, nullptr);
    // The entry shows that the label is bound to a localization key; the text below shows what
    // that key resolves to.
    EXPECT_EQ(words->entry(), "energy_endless");
    EXPECT_EQ(Text(*shopBar.FindChild("TMP")), "Endless");
}

// Four diamonds are one short of the price of 5. The refusal must leave both balances alone and
// lead on to where diamonds are sold.
TEST_F(EconomyJourney, ARefillWithTooFewDiamondsOpensTheDiamondsShop) {
    ReturningPlayer([](progress::MainManager& m) {
        m.energy = 3;
        m.diamonds = 4;
    });
    Tap(EnergyBar());
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyEnergy); }, 60));
    Frames(30);
    Tap(Child(widgets().BuyEnergy, "Card", "Refill"));
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyDiamonds); }, 60));
    EXPECT_EQ(state()->energy, 3);
    EXPECT_EQ(state()->diamonds, 4);
}

TEST_F(EconomyJourney, PlayWithNoEnergyOpensTheEnergyShopAndTimeRefillsIt) {
    ReturningPlayer([](progress::MainManager& m) { m.energy = 0; });
    std::int32_t now = kEconomyNow;
    // The clock reads the local variable by reference, so adding to it moves the game's time
    // without setting the clock again. The variable has to outlive every use of that clock.
    state()->clock = [&now] { return now; };
    state()->lastEnergyTime = kEconomyNow;
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().PlayButton); }, 120));
    Frames(30);
    Tap(Child(widgets().PlayButton, nullptr, "Button"));
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyEnergy); }, 60));
    Frames(120);
    EXPECT_EQ(scene(), "MainMenu") << "no run without energy";
    // Five minutes pass with the game open.
    now += 300;
    // The limit is 301 times 60, a little over one five-minute step at sixty frames a second.
    ASSERT_TRUE(RunUntil([&] { return state()->energy == 1; }, 60 * 301));
    // The last energy time moves on by the 300 seconds just paid for, so the next step is counted
    // from there.
    EXPECT_EQ(state()->lastEnergyTime, kEconomyNow + 300);
    EXPECT_EQ(SavedRecord()->energy, 1);
    // Closed for an hour: the next start catches up 12 steps.
    now += 3600;
    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    // The clock is set on the state, so the new state needs it again. The start itself may have
    // counted against another time, hence a lower bound below: 1 held plus 3600 / 300 = 12 gives
    // 13.
    state()->clock = [&now] { return now; };
    Frames(2);
    EXPECT_GE(state()->energy, 13);
}

TEST_F(EconomyJourney, TheShopButtonOpensTheSkinsBehindTheLeavesOnlyWithEnergy) {
    ReturningPlayer([](progress::MainManager& m) { m.energy = 0; });
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().PlayButton); }, 120));
    Frames(30);
    engine::SceneObject& shopButton = *widgets().MainMenu->FindChild("Buttons")->FindChild("Skins");
    Tap(shopButton);
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyEnergy); }, 60));
    // As many frames as the successful opening is allowed further down, so a shop that was merely
    // slow to appear would be caught here.
    Frames(90);
    EXPECT_FALSE(Open(widgets().SkinsShop)) << "no energy, no shop";
    // Closes the energy shop and gives it time to go, so the second tap starts from the plain menu
    // again.
    widgets().SetBuyEnergy(false);
    state()->energy = 1;
    Frames(60);
    Tap(shopButton);
    // Ten frames after the tap the shop must still be closed; it may open only during the wait
    // that follows.
    Frames(10);
    EXPECT_FALSE(Open(widgets().SkinsShop)) << "behind the leaves first";
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().SkinsShop); }, 90));
    Frames(60);
    Tap(*widgets().SkinsShop->FindChild("Card")->FindChild("Close"));
    ASSERT_TRUE(RunUntil([&] { return !Open(widgets().SkinsShop); }, 90));
    // Energy is a condition for entering the shop, not its price: the one unit is still there
    // afterwards.
    EXPECT_EQ(state()->energy, 1);
}

// The free reward of the diamonds shop, paid in stars for a rewarded ad, and its cool-down
// across starts of the game.
class FreeReward : public EconomyJourney {
  protected:
    // Finds the component by type in the current engine. A test that adds a second one keeps its
    // own reference instead.
    shop::FreeDiamond& free() { return *e().Find<shop::FreeDiamond>(); }
    engine::SceneObject& Reward(const char* name) {
        return *widgets().BuyDiamonds->FindChild("Card")->FindChild("FreeReward")->FindChild(name);
    }
    // Opens the panel without going through a menu button. A failed ASSERT returns from this
    // helper only, so callers still check what they need.
    void OpenTheShop() {
        widgets().SetDiamondsShop(true);
        ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyDiamonds); }, 60));
        Frames(40);
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the scripted ads are
    // in place for the whole life of the engine.
    testing_support::ScriptedAdsScope scope;
};

TEST_F(FreeReward, AFreshInstallCanClaimOnceSetUpHasRun) {
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    Frames(2);
    EXPECT_TRUE(free().isActive());
    OpenTheShop();
    EXPECT_TRUE(Reward("GetFree").activeSelf());
    EXPECT_FALSE(Reward("Timer").activeSelf());
}

TEST_F(FreeReward, AWatchedAdPaysStarsAndTheCoolDownOutlivesARestart) {
    ReturningPlayer([](progress::MainManager&) {});
    state()->stars = 40;
    OpenTheShop();
    ASSERT_TRUE(Reward("GetFree").activeSelf());
    Tap(Reward("GetFree"));
    // The reward is 100 stars, 40 + 100 = 140, and is waited for because it arrives through the ad
    // and not in the tap itself.
    ASSERT_TRUE(RunUntil([&] { return state()->stars == 140; }, 120));
    // These tests keep the real clock, so times are compared with a few seconds of slack.
    EXPECT_NEAR(state()->lastTimeFreeDiamonds, core::Utils::CurrentTime(), 5);
    EXPECT_EQ(SavedRecord()->stars, 140);
    Frames(2);
    // The reward popup tells what came in: one row, the coin picture, the amount.
    ASSERT_TRUE(widgets().CollectedItem->activeSelf());
    const auto& rows = e().Find<shop::CollectedManager>()->rows();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_NE(rows[0].Get(), nullptr);
    EXPECT_EQ(rows[0].Get()->GetComponentInChildren<uikit::Label>(true)->text, "100");
    EXPECT_EQ(rows[0].Get()->GetComponentInChildren<uikit::Image>(true)->sprite, "coin_gold");
    EXPECT_TRUE(Reward("Timer").activeSelf());
    EXPECT_FALSE(Reward("GetFree").activeSelf());
    // The cool-down is half an hour; a few frames in, the minutes read 29 and the seconds are left
    // open.
    EXPECT_EQ(Text(*Reward("Timer").FindChild("TMPTimer")).substr(0, 3), "29:");

    // As if claimed ten minutes before the game starts again: twenty minutes left, not a
    // fresh half hour.
    state()->lastTimeFreeDiamonds -= 600;
    // The changed time is only in memory until it is saved, and the new engine starts from the
    // saved record. Of 1800 seconds, 600 are then used up, which leaves 1200.
    state()->SaveData();
    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    Frames(2);
    EXPECT_FALSE(free().isActive());
    EXPECT_NEAR(free().timeLeft, 1200.f, 5.f);
    EXPECT_EQ(state()->stars, 140);
}

// The countdown on screen restarts when the ad is requested, but the saved time moves only when a
// reward is paid. Within the session the timer shows, and after a restart the reward is on offer
// again.
TEST_F(FreeReward, ASkippedAdPaysNothingAndARestartOffersItAgain) {
    scope.ads->outcome = platform::ScriptedAds::Outcome::Skipped;
    ReturningPlayer([](progress::MainManager&) {});
    state()->stars = 40;
    OpenTheShop();
    Tap(Reward("GetFree"));
    Frames(30);
    EXPECT_EQ(state()->stars, 40);
    EXPECT_TRUE(Reward("Timer").activeSelf()) << "the countdown restarts at the request";
    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    Frames(2);
    EXPECT_TRUE(free().isActive()) << "the saved time did not move";
}

TEST_F(FreeReward, NothingIsClaimableBeforeSetUpNorWithTheClockMovedBack) {
    ReturningPlayer([](progress::MainManager&) {});
    engine::SceneObject& o = e().CreateObject("AnotherFreeReward");
    engine::SceneObject& claim = e().CreateObject("Claim", &o);
    // A second component on a bare object, with only its claim button filled in, so the panel's
    // own copy does not take part in the checks.
    auto& second = o.AddComponent<shop::FreeDiamond>();
    second.getFree = &claim;
    state()->isGameLoaded = false;
    Frames(2);
    EXPECT_FALSE(second.isActive());
    EXPECT_FALSE(claim.activeSelf());
    // Called directly, as the claim object is hidden: the method itself must refuse, before any ad
    // is shown.
    second.GetCoins();
    EXPECT_EQ(scope.ads->Count("show Rewarded_Android"), 0u);
    // Set up, with the last reward a year ahead of the clock: a full cool-down, not a year.
    state()->lastTimeFreeDiamonds = state()->Now() + 31536000;
    state()->isGameLoaded = true;
    Frames(1);
    EXPECT_FALSE(second.isActive());
    EXPECT_NEAR(second.timeLeft, second.timeToNextCoins, 2.f);
}

// The skin shop on the main menu, with a small list of skins of its own.
class SkinShop : public EconomyJourney {
  protected:
    // The analytics folder is set before the game starts, so events from the start land there too.
    // The balances are emptied afterwards, and each purchase test gives itself what it needs.
    void SetUp() override {
        EconomyJourney::SetUp();
        platform::AnalyticsSink::Shared().SetFolder(analytics_.path());
        ReturningPlayer([](progress::MainManager&) {});
        state()->stars = 0;
        state()->diamonds = 0;
    }
    // The sink is shared by the whole process, so it must let go of the folder before analytics_
    // is destroyed with the fixture.
    void TearDown() override {
        platform::AnalyticsSink::Shared().SetFolder(std::nullopt);
        EconomyJourney::TearDown();
    }
    // The list is replaced before the panel is activated, so the shop opens on the new skins. An
    // empty list keeps the scene's own. Activating the panel directly passes by the energy check
    // and the leaves.
    shop::SkinShopManager& OpenWith(std::vector<shop::SkinShopManager::Skin> skins) {
        auto& m = *widgets().SkinsShop->GetComponent<shop::SkinShopManager>();
        if (!skins.empty()) m.skins = std::move(skins);
        widgets().SkinsShop->SetActive(true);
        Frames(2);
        return m;
    }
    engine::SceneObject& Card(const char* name) {
        return *widgets().SkinsShop->FindChild("Card")->FindChild(name);
    }
    // Flushes first so that pending events are in the file. If no file exists the result is an
    // empty string, which a test for a missing event accepts.
    std::string Events() {
        platform::AnalyticsSink::Shared().Flush();
        std::ifstream in(analytics_ / platform::AnalyticsSink::kFileName);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
    testing_support::TempFolder analytics_;
};

TEST_F(SkinShop, TheRingWrapsBothWaysAndTheLabelFollows) {
    state()->currentSkin = "b";
    *state()->availableSkins = {"a", "b"};
    // The second number of a skin is its price in stars, as c's 30 shows on the label below. The
    // label is index plus one over the count: b at index 1 gives 2/3, then right to 3/3, right
    // again wraps to 1/3, and left wraps back to 3/3.
    auto& m = OpenWith({{0, 10, 0, "a"}, {0, 20, 0, "b"}, {0, 30, 0, "c"}});
    EXPECT_EQ(Text(Card("TMPtotalSkins")), "2/3") << "opens on the worn skin";
    EXPECT_TRUE(Card("Worn").activeSelf());
    m.ChangeRight();
    EXPECT_FALSE(Card("Worn").activeSelf());
    EXPECT_TRUE(Card("Buy").activeSelf()) << "c is not owned";
    m.ChangeRight();
    EXPECT_EQ(Text(Card("TMPtotalSkins")), "1/3");
    EXPECT_TRUE(Card("Wear").activeSelf()) << "a is owned";
    m.ChangeLeft();
    EXPECT_EQ(Text(Card("TMPtotalSkins")), "3/3");
    EXPECT_EQ(Text(*Card("Buy").FindChild("BuyForCoins")->FindChild("TMPcoinsPrice")), "30");
    EXPECT_EQ(*state()->currentSkin, "b") << "paging wears nothing";
}

// One purchase attempt: the skin, the balances before and after, which of the two buy buttons is
// used, and whether a skin_purchase event is expected. An attempt that is not bought must open the
// diamonds shop.
struct PurchaseCase {
    const char* name;
    shop::SkinShopManager::Skin skin;
    std::int32_t stars, diamonds;
    bool forDiamonds;
    bool bought;
    std::int32_t starsAfter, diamondsAfter;
    bool logged;
    // Named, not dumped as bytes: a name with addresses in it differs from run to run.
    friend void PrintTo(const PurchaseCase& c, std::ostream* os) { *os << c.name; }
};

class SkinPurchase : public SkinShop, public testing::WithParamInterface<PurchaseCase> {};

TEST_P(SkinPurchase, PaysItsPriceOrOpensTheDiamondsShop) {
    const PurchaseCase& c = GetParam();
    *state()->availableSkins = {"skin1"};
    state()->currentSkin = "skin1";
    state()->stars = c.stars;
    state()->diamonds = c.diamonds;
    // The worn skin comes first and the case's skin second, so one page to the right always lands
    // on the skin under test.
    auto& m = OpenWith({{0, 0, 0, "skin1"}, c.skin});
    m.ChangeRight();
    EXPECT_EQ(Card("Buy").FindChild("BuyForDiamonds")->activeSelf(), c.forDiamonds);
    Tap(*Card("Buy").FindChild(c.forDiamonds ? "BuyForDiamonds" : "BuyForCoins"));
    EXPECT_EQ(state()->stars, c.starsAfter);
    EXPECT_EQ(state()->diamonds, c.diamondsAfter);
    EXPECT_EQ(*state()->currentSkin, c.bought ? c.skin.name : "skin1");
    // Checked both ways: a refusal opens the diamonds shop, and a successful purchase must not.
    EXPECT_EQ(Open(widgets().BuyDiamonds), !c.bought);
    if (c.bought) {
        EXPECT_TRUE(Card("Worn").activeSelf()) << "put on at once";
        EXPECT_EQ(SavedRecord()->currentSkin, c.skin.name);
        EXPECT_EQ(state()->availableSkins->back(), c.skin.name);
    }
    EXPECT_EQ(Events().find("skin_purchase") != std::string::npos, c.logged);
}

// The price is compared inclusively: 500 stars buy a skin for 500 and leave 0, while 499 buy
// nothing. A free skin still logs, with 7 stars staying 7; a purchase for 3 diamonds does not log.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinPurchase,
    testing::Values(
        PurchaseCase{"PriceEqualToTheBalance", {0, 500, 0, "fox"}, 500, 0, false, true, 0, 0, true},
        PurchaseCase{"TooFewStars", {0, 500, 0, "fox"}, 499, 0, false, false, 499, 0, false},
        PurchaseCase{"FreeStillLogs", {0, 0, 0, "fox"}, 7, 0, false, true, 7, 0, true},
        PurchaseCase{"ForDiamonds", {3, 0, 0, "owl"}, 100, 3, true, true, 100, 0, false},
        PurchaseCase{"TooFewDiamonds", {3, 0, 0, "owl"}, 100, 2, true, false, 100, 2, false}),
    [](const testing::TestParamInfo<PurchaseCase>& info) { return std::string(info.param.name); });

TEST_F(SkinShop, ADiamondSkinIsNotFreeForCoins) {
    auto& m = OpenWith({{0, 0, 0, "skin1"}, {3, 0, 0, "owl"}});
    m.ChangeRight();
    // The skin costs 3 diamonds, so its price in stars is 0 and a balance of 0 stars would cover
    // it. Calling the method directly shows that it refuses by itself, whatever buttons are
    // visible.
    m.BuyForCoins();
    EXPECT_NE(*state()->currentSkin, "owl");
    EXPECT_EQ(state()->availableSkins->size(), 1u);
}

TEST_F(SkinShop, ASkinBoughtIsWornInTheNextRun) {
    state()->stars = 600;
    // Keeps the scene's own list, where skin2 is one page to the right and within reach of 600
    // stars.
    OpenWith({});
    Tap(Card("Right"));
    Tap(*Card("Buy").FindChild("BuyForCoins"));
    ASSERT_EQ(*state()->currentSkin, "skin2");
    Tap(Card("PlayInSkin"));
    ASSERT_TRUE(RunUntilScene("Game"));
    // The player may appear some frames after the scene does, so it is awaited before its skeleton
    // is read.
    ASSERT_TRUE(RunUntil([&] { return e().Find<player::Player>() != nullptr; }, 120));
    Frames(5);
    auto* skeleton = e().Find<player::Player>()->skeleton.Get();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->currentSkin(), "skin2");
}

// The menu's hero stands behind the shop: what is bought or worn there is on it at once, not
// from the next visit of the menu.
TEST_F(SkinShop, TheMenuHeroWearsANewSkinAtOnce) {
    auto* scenery = e().Find<ui::MenuScenery>();
    ASSERT_NE(scenery, nullptr);
    anim::Skeleton* hero = scenery->figure.Get();
    ASSERT_NE(hero, nullptr);
    Frames(2);
    ASSERT_EQ(hero->currentSkin(), "skin1");
    state()->stars = 600;
    OpenWith({});
    Tap(Card("Right"));
    Tap(*Card("Buy").FindChild("BuyForCoins"));
    ASSERT_EQ(*state()->currentSkin, "skin2");
    // A single frame is all the hero gets to change, both here and after the change back.
    Frames(1);
    EXPECT_EQ(hero->currentSkin(), "skin2") << "bought";
    Tap(Card("Left"));
    Tap(Card("Wear"));
    ASSERT_EQ(*state()->currentSkin, "skin1");
    Frames(1);
    EXPECT_EQ(hero->currentSkin(), "skin1") << "worn again";
}

// The map picker on the main menu: map1 owned, map2 for 2000 stars.
class MapPicker : public SkinShop {
  protected:
    shop::MapsManager& maps() { return *e().Find<shop::MapsManager>(); }
    engine::SceneObject& Lock() {
        return *widgets().MainMenu->FindChild("Maps")->FindChild("Frame")->FindChild("Lock");
    }
    // Buy and Play share one panel and take turns: a locked map shows the first, an owned one the
    // second.
    engine::SceneObject& Buy() { return *widgets().PlayButton->FindChild("BuyMap"); }
    engine::SceneObject& Play() { return *widgets().PlayButton->FindChild("Button"); }
    // For the tests that tap: waits for the panel and lets it settle. Those that call the
    // manager's methods directly do not need it.
    void PlayButtonUp() {
        ASSERT_TRUE(RunUntil([&] { return Open(widgets().PlayButton); }, 120));
        Frames(30);
    }
};

TEST_F(MapPicker, PagingSelectsOwnedMapsAndKeepsTheLastOwnedPastALockedOne) {
    ASSERT_EQ(*state()->currentMap, "map1");
    EXPECT_FALSE(Lock().activeSelf());
    maps().Right();
    EXPECT_EQ(maps().currentIndex(), 1);
    EXPECT_TRUE(Lock().activeSelf());
    EXPECT_TRUE(Buy().activeSelf());
    EXPECT_FALSE(Play().activeSelf());
    EXPECT_EQ(*state()->currentMap, "map1") << "a locked map is not selected";
    maps().Right();
    EXPECT_EQ(maps().currentIndex(), 0) << "the ring wraps after the last";
    maps().Left();
    EXPECT_EQ(maps().currentIndex(), 1) << "and before the first";
    // Ownership is added behind the picker's back, so the test pages away and back to make it look
    // at map2 again, now as an owned map.
    state()->availableMaps->maps.push_back("map2");
    maps().Left();
    maps().Right();
    EXPECT_EQ(*state()->currentMap, "map2");
    EXPECT_EQ(SavedRecord()->currentMap, "map2") << "saved at once";
}

TEST_F(MapPicker, TooFewStarsOpenTheDiamondsShopAndChangeNothing) {
    // One star short of the price of 2000.
    state()->stars = 1999;
    maps().Right();
    maps().PurchaseMap();
    EXPECT_TRUE(Open(widgets().BuyDiamonds));
    EXPECT_EQ(state()->stars, 1999);
    EXPECT_EQ(state()->availableMaps->maps, progress::StringList{"map1"});
    EXPECT_EQ(*state()->currentMap, "map1");
    EXPECT_TRUE(Lock().activeSelf());
    EXPECT_EQ(Events().find("map_purchase"), std::string::npos);
}

TEST_F(MapPicker, AMapBoughtWithItsExactPriceIsSelectedAndPlayed) {
    state()->stars = 2000;
    PlayButtonUp();
    Tap(*widgets().MainMenu->FindChild("Maps")->FindChild("Right"));
    ASSERT_TRUE(Buy().activeSelf());
    EXPECT_EQ(Text(*Buy().FindChild("TMPprice")), "2000");
    Tap(Buy());
    EXPECT_EQ(state()->stars, 0);
    EXPECT_EQ(*state()->currentMap, "map2");
    EXPECT_FALSE(Lock().activeSelf());
    EXPECT_TRUE(Play().activeSelf());
    EXPECT_EQ(SavedRecord()->currentMap, "map2");
    // Matches the event name together with its first parameter, so the price must be logged as the
    // text "2000" and not just the event be present.
    EXPECT_NE(Events().find("\"map_purchase\",\"parameters\":{\"coins\":\"2000\""),
              std::string::npos)
        << Events();
    Tap(Play());
    ASSERT_TRUE(RunUntilScene("Game"));
    ASSERT_TRUE(RunUntil([&] { return e().Find<player::Player>() != nullptr; }, 120));
    Frames(5);
    auto& grid = *e().Find<world::TileManager>();
    EXPECT_EQ(grid.currentMap, "map2");
    // The tile handle must be alive before its name is read. The names are compared, as a way to
    // tell which map's tiles the grid uses.
    ASSERT_TRUE(grid.currentTile.alive());
    EXPECT_EQ(grid.currentTile->name, grid.tile2->name) << "the autumn tiles";
}

}  // namespace
