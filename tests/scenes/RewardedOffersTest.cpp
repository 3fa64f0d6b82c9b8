/*
 * Checks the buttons that pay for watching a rewarded ad, and the banner, against scripted ads.
 * The main test runs once for each pair of an offer in kOffers and a state in Ads: it prepares
 * that state, goes to the offer's scene, opens its panel, presses the button and compares the ad
 * count and the stars with those before the press. When the state is prepared matters: missing ads
 * are set before the first start, noAds goes into the save or is toggled in the menu. The last
 * test follows the banner while ads are switched off and on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/platform/ScriptedAds.h"
#include "host/uikit/Button.h"
#include "services/RewardedAdsManager.h"
#include "tests/scenes/SceneFixture.h"
#include "tests/support/ScriptedAdsScope.h"
#include "ui/SettingsManager.h"
#include "ui/WidgetManager.h"

namespace {

// Every option that pays for a rewarded ad, where it is and how it is opened.
struct Offer {
    const char* name;
    const char* scene;
    std::function<void(ui::WidgetManager&)> open;
    // A pointer to member, so the table can name a panel before any WidgetManager exists; Button()
    // applies it to the live one.
    ui::WidgetManager::Panel ui::WidgetManager::*panel;
    const char* path;  // under the panel's card
};

// The values index kAds in CaseName(), so both lists must keep the same order.
enum class Ads { On, SwitchedOffInTheSettings, OffSinceTheStart, NoneLoaded };

// The test range is taken from the size of this table, so a new row is tested without further
// changes. Its name becomes part of a test name and must be unique and made of letters, digits or
// underscores.
const Offer kOffers[] = {
    {"EndOfRunCoins", "Game", [](ui::WidgetManager& w) { w.ToggleEndGame(); },
     &ui::WidgetManager::EndGame, "Coins/AddCoinsForAd"},
    {"QuestsOneMoreHour", "MainMenu", [](ui::WidgetManager& w) { w.SetDailyFailed(true); },
     &ui::WidgetManager::DailyFailed, "OneMoreHour"},
    {"DiamondsShopFreeReward", "MainMenu", [](ui::WidgetManager& w) { w.SetDiamondsShop(true); },
     &ui::WidgetManager::BuyDiamonds, "FreeReward/GetFree"},
    {"Resurrection", "Game", [](ui::WidgetManager& w) { w.ToggleRessurectPlayer(); },
     &ui::WidgetManager::RessurectPlayer, "BuyForAdButton"},
};

class RewardedOffers : public scenetest::SceneFixture,
                       public ::testing::WithParamInterface<std::tuple<int, Ads>> {
  protected:
    const Offer& offer() const { return kOffers[std::get<0>(GetParam())]; }
    Ads ads() const { return std::get<1>(GetParam()); }
    // Walks the path one name at a time below the panel's card. For "Coins/AddCoinsForAd" the
    // slash is at 5, so "Coins" is looked up first, then the rest from 6. A missing step ends the
    // walk with null.
    engine::SceneObject* Button() {
        engine::SceneObject* o = (widgets().*offer().panel)->FindChild("Card");
        const std::string path = offer().path;
        for (size_t from = 0; o != nullptr;) {
            const size_t slash = path.find('/', from);
            o = o->FindChild(path.substr(from, slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return o;
    }
    // As a member it is built before SetUp() makes the first engine and destroyed after TearDown()
    // has removed the last one.
    testing_support::ScriptedAdsScope scope;
};

// With ads off, or none to show, the option is greyed out and a press pays nothing and shows
// no ad; with an ad ready it is offered.
TEST_P(RewardedOffers, ShowDisabledAndPayNothingWithoutAnAd) {
    if (ads() == Ads::NoneLoaded) scope.ads->noFill.insert("Rewarded_Android");
    ASSERT_NO_FATAL_FAILURE(ReturningPlayer([&](progress::MainManager& m) {
        m.noAds = ads() == Ads::OffSinceTheStart;
        m.stars = 500;
    }));
    // Only OffSinceTheStart saves noAds as true, so here a single toggle turns ads off while the
    // game runs. The popup is closed again before the offer is opened.
    if (ads() == Ads::SwitchedOffInTheSettings) {
        widgets().SetSettings(true);
        Frames(40);
        auto* settings = e().Find<ui::SettingsManager>();
        ASSERT_NE(settings, nullptr);
        settings->ToggleAds();
        ASSERT_TRUE(state()->noAds);
        widgets().SetSettings(false);
        Frames(40);
    }
    // The restart ends in the main menu, so offers that belong to a run have to be reached through
    // the play button first.
    if (std::string(offer().scene) == "Game") {
        ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeInHierarchy(); }, 120));
        Frames(30);
        Tap(Child(widgets().PlayButton, nullptr, "Button"));
        ASSERT_TRUE(RunUntilScene("Game"));
        Frames(30);
    }
    offer().open(widgets());
    Frames(40);
    engine::SceneObject* button = Button();
    ASSERT_NE(button, nullptr) << offer().path;
    ASSERT_TRUE(button->activeInHierarchy());
    auto* b = button->GetComponent<uikit::Button>();
    ASSERT_NE(b, nullptr);
    const int stars = state()->stars;
    const auto shows = scope.ads->Count("show Rewarded_Android");
    // Read before the press, so it tells what the player was offered at that moment.
    const bool offered = b->interactable;
    Tap(*button);
    Frames(20);
    if (ads() == Ads::On) {
        EXPECT_TRUE(offered);
        EXPECT_EQ(scope.ads->Count("show Rewarded_Android"), shows + 1) << "offered and shown";
        return;
    }
    EXPECT_FALSE(offered) << "shown disabled";
    EXPECT_FALSE(b->interactable);
    EXPECT_EQ(scope.ads->Count("show Rewarded_Android"), shows) << "no ad";
    EXPECT_EQ(state()->stars, stars) << "nothing paid";
    // Called from elsewhere than the button, the ad is still not shown and pays nothing.
    if (ads() != Ads::NoneLoaded) {
        // Just the two noAds states get here: On has returned and NoneLoaded is excluded. Ten
        // frames leave time for a late reward to show up.
        bool paid = false;
        e().Find<services::RewardedAdsManager>()->ShowAd([&] { paid = true; });
        Frames(10);
        EXPECT_FALSE(paid);
        EXPECT_EQ(scope.ads->Count("show Rewarded_Android"), shows);
    }
}

// Offer 3 with Ads::NoneLoaded, for example, gives "Resurrection_NoneLoaded".
std::string CaseName(int offer, Ads ads) {
    static const char* kAds[] = {"AdsOn", "SwitchedOff", "OffSinceStart", "NoneLoaded"};
    return std::string(kOffers[offer].name) + "_" + kAds[static_cast<int>(ads)];
}

// Range leaves out its end, so four offers give 0 to 3, and with four ad states there are 16
// cases.
INSTANTIATE_TEST_SUITE_P(
    Options, RewardedOffers,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kOffers))),
                       ::testing::Values(Ads::On, Ads::SwitchedOffInTheSettings,
                                         Ads::OffSinceTheStart, Ads::NoneLoaded)),
    [](const auto& info) { return CaseName(std::get<0>(info.param), std::get<1>(info.param)); });

class BannerAndSettings : public scenetest::SceneFixture {
  protected:
    testing_support::ScriptedAdsScope scope;
};

// Ads switched off in the settings take the banner away on the next frame, and switched on
// again bring it back.
TEST_F(BannerAndSettings, SwitchingAdsOffHidesTheBannerAtOnce) {
    ASSERT_NO_FATAL_FAILURE(ReturningPlayer([](progress::MainManager&) {}));
    // The banner has to be seen first, or finding it hidden later would prove nothing.
    ASSERT_TRUE(RunUntil([&] { return scope.ads->bannerVisible; }, 60));
    widgets().SetSettings(true);
    Frames(40);
    ASSERT_NE(e().Find<ui::SettingsManager>(), nullptr);
    auto& settings = *e().Find<ui::SettingsManager>();
    settings.ToggleAds();
    Frames(1);
    EXPECT_FALSE(scope.ads->bannerVisible);
    Frames(60);
    EXPECT_FALSE(scope.ads->bannerVisible) << "and stays hidden";
    settings.ToggleAds();
    EXPECT_TRUE(RunUntil([&] { return scope.ads->bannerVisible; }, 60)) << "back on";
}

}  // namespace
