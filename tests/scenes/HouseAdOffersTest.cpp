/*
 * Runs the game with the house ad service and checks which cards the interstitials and the banner
 * put up as the player's offers open and close. The fixture swaps the ad service in before the
 * scene starts and gives the previous one back after the scene is gone. Each table case changes
 * the player's state, collects the titles of a full round of interstitials and compares them with
 * the titles that must and must not appear. The banner test samples the running banner frame by
 * frame instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "content/Ads.h"
#include "content/Skins.h"
#include "host/platform/AdService.h"
#include "host/text/LocalizationBinding.h"
#include "progress/QuestManager.h"
#include "services/HouseAdScreen.h"
#include "services/InterstitialAdsManager.h"
#include "tests/scenes/SceneFixture.h"

namespace {

// The house ads in the real main menu: a card promotes only what is still open to the player.
class HouseAdOffers : public scenetest::SceneFixture {
  public:
    // What the table's cases change.
    progress::MainManager& State() { return *state(); }
    // This and the other state changers are public because the lambdas in the case table call them
    // from outside the class.
    void OwnAutumnWoods() { State().availableMaps->maps.push_back("map2"); }
    void OwnEverySkin() {
        auto& owned = *State().availableSkins;
        // Adds only the names not yet owned, so the skins the player starts with are not listed
        // twice.
        for (const auto& skin : content::SkinCatalogue())
            if (std::find(owned.begin(), owned.end(), skin.name) == owned.end())
                owned.push_back(skin.name);
    }
    void OpenTheSkinShop() {
        widgets().SkinsShop->SetActive(true);
        Frames(2);
    }
    // The day's end is kept in two places, the saved quests and the live manager's flag, and both
    // are set so that they agree.
    void FinishTheDaysQuests() {
        for (auto& q : State().questsProgress->quests) q.isPassed = true;
        e().Find<progress::QuestManager>()->isFinished = true;
    }

  protected:
    void SetUp() override {
        // Must come before the base SetUp, so that the scenes start with the house ads already in
        // place.
        previousAds_ = platform::InstallAdService(content::MakeAdService(content::AdsMode::House));
        SceneFixture::SetUp();
        ReturningPlayer([](progress::MainManager&) {});
    }
    void TearDown() override {
        // The scenes go first, while the service they were started with is still installed.
        SceneFixture::TearDown();
        platform::InstallAdService(std::move(previousAds_));
    }
    services::HouseAdScreen& Ad() { return *e().Find<services::HouseAdScreen>(); }

    // The titles of the next `turns` interstitials, each closed once it may be.
    std::vector<std::string> Shown(int turns) {
        std::vector<std::string> titles;
        for (int i = 0; i < turns; ++i) {
            e().Find<services::InterstitialAdsManager>()->ShowAd();
            Frames(2);
            EXPECT_TRUE(Ad().isShowing()) << "turn " << i;
            // The EXPECT above records the failure but does not stop the loop; without this break
            // the code below would read and close a card that is not up.
            if (!Ad().isShowing()) break;
            // This is the localization key, not the translated text, so the expected titles hold
            // in any language.
            titles.push_back(Ad().TMPtitle->entry());
            // At 60 frames a second this is 2.5 s, the wait before the card is closed.
            Frames(150);
            Ad().Close();
            Frames(2);
        }
        return titles;
    }
    // Owns the earlier service for the length of the test; TearDown moves it back.
    std::unique_ptr<platform::AdService> previousAds_;
};

// A title listed in neither set is not checked: InsideTheSkinShop, for instance, says nothing
// about ad_thanks_title.
struct OfferCase {
    const char* name;
    std::function<void(HouseAdOffers&)> change;
    std::set<std::string> never;
    std::set<std::string> seen;
    // Lets gtest name the case in its messages instead of dumping the struct's bytes.
    friend void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }
};

class HouseAdOfferCases : public HouseAdOffers, public testing::WithParamInterface<OfferCase> {};

TEST_P(HouseAdOfferCases, ACardIsShownOnlyWhileItsOfferIsOpen) {
    const OfferCase& c = GetParam();
    c.change(*this);
    // One turn more than there are cards, so a rotation in order meets every open card wherever it
    // begins.
    const auto titles = Shown(static_cast<int>(content::HouseAdCards().size()) + 1);
    // A set, because titles come round again when few cards are open.
    const std::set<std::string> shown(titles.begin(), titles.end());
    for (const std::string& title : c.never) EXPECT_FALSE(shown.contains(title)) << title;
    for (const std::string& title : c.seen) EXPECT_TRUE(shown.contains(title)) << title;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdOfferCases,
    testing::Values(OfferCase{"EverythingOpen",
                              [](HouseAdOffers&) {},
                              {"ad_thanks_title"},
                              {"ad_autumn_title", "ad_skins_title", "ad_quests_title"}},
                    OfferCase{"AutumnWoodsOwned",
                              [](HouseAdOffers& t) { t.OwnAutumnWoods(); },
                              {"ad_autumn_title", "ad_thanks_title"},
                              {"ad_skins_title", "ad_quests_title"}},
                    OfferCase{"EverySkinOwned",
                              [](HouseAdOffers& t) { t.OwnEverySkin(); },
                              {"ad_skins_title"},
                              {"ad_autumn_title", "ad_quests_title"}},
                    OfferCase{"InsideTheSkinShop",
                              [](HouseAdOffers& t) { t.OpenTheSkinShop(); },
                              {"ad_skins_title"},
                              {"ad_autumn_title", "ad_quests_title"}},
                    OfferCase{"TheDaysQuestsDone",
                              [](HouseAdOffers& t) { t.FinishTheDaysQuests(); },
                              {"ad_quests_title"},
                              {"ad_autumn_title", "ad_skins_title"}},
                    OfferCase{"NothingLeftToOffer",
                              [](HouseAdOffers& t) {
                                  // The three changes together close every offer the other cases
                                  // close singly, which leaves the thanks card to be shown.
                                  t.OwnAutumnWoods();
                                  t.OwnEverySkin();
                                  t.FinishTheDaysQuests();
                              },
                              {"ad_autumn_title", "ad_skins_title", "ad_quests_title"},
                              {"ad_thanks_title"}}),
    [](const testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

// The banner turns through the open cards; one whose offer closes while it is up gives way
// on the next frame.
TEST_F(HouseAdOffers, TheBannerLeavesOutTheSkinsWhileTheShopIsOpen) {
    // The handle is tested first because the banner may not exist yet in the early frames.
    ASSERT_TRUE(RunUntil([&] { return Ad().banner.Get() && Ad().banner->activeSelf(); }, 120));
    // About 6 frames a card, so the 120 frames sampled below span some 20 turns.
    Ad().bannerCardSeconds = 0.1f;
    auto banners = [&](int frames) {
        std::set<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            seen.insert(Ad().TMPbanner->entry());
        }
        return seen;
    };
    // Proves that the skins banner does come round at all; otherwise its absence at the end would
    // mean nothing.
    EXPECT_TRUE(banners(120).contains("ad_skins_banner")) << "the shop is closed";
    // Waits for the skins card itself, so that the shop opens while that very offer is on display.
    ASSERT_TRUE(RunUntil([&] { return Ad().TMPbanner->entry() == "ad_skins_banner"; }, 120));
    // Set directly, since OpenTheSkinShop runs two frames and the check allows one.
    widgets().SkinsShop->SetActive(true);
    Frames(1);
    EXPECT_NE(Ad().TMPbanner->entry(), "ad_skins_banner") << "gives way at once";
    EXPECT_FALSE(banners(120).contains("ad_skins_banner"));
}

}  // namespace
