/*
 * Plays the whole game in its window and checks how ads show up in it: one watched or skipped at
 * the resurrection offer, one at the end of a run, the banner on the main menu, and the fit of
 * their texts. The fixture swaps the installed ad service around each test, and its helpers tap
 * widgets and stage a death. Tests start from that death or a freshly loaded scene, act by a tap
 * or a direct call to a manager, run frames, then read the ad screen's state. Game state that
 * decides an outcome, such as the run count, has to be set before the action that uses it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/Ads.h"
#include "content/GameScenes.h"
#include "content/Skins.h"
#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "host/platform/AdService.h"
#include "host/platform/CloudStore.h"
#include "host/platform/HouseAds.h"
#include "host/platform/Reachability.h"
#include "host/render/SceneDrawer.h"
#include "host/render/SpriteLibrary.h"
#include "host/platform/sdl/DesktopWindow.h"
#include "host/render/sdl/SdlRenderer.h"
#include "host/storage/DataFolder.h"
#include "host/text/Localization.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Button.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "services/HouseAdScreen.h"
#include "services/InterstitialAdsManager.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "tests/storage/TempFolder.h"
#include "ui/WidgetManager.h"

namespace {

// The real game in the real window with the house ads, on a virtual clock.
class HouseAdsWindow : public desktoptest::GameOnScreen {
  protected:
    // The house ads go in before the base fixture sets up the game, so whatever asks for the ad
    // service during setup already gets them.
    void SetUp() override {
        previousAds = platform::InstallAdService(content::MakeAdService(content::AdsMode::House));
        GameOnScreen::SetUp();
    }
    // Undoes SetUp in reverse: the game is torn down while the test's ad service is still
    // installed, and only then does the earlier one return.
    void TearDown() override {
        GameOnScreen::TearDown();
        platform::InstallAdService(std::move(previousAds));
    }

    // Press and release fall in separate frames, so the game sees the button held for one frame
    // before it is let go. The point is worked out once, so a target that moves on the press is
    // still released where it was pressed.
    void Tap(engine::SceneObject& target) {
        const engine::Vec2 at = target.GetComponent<uikit::RectTransform>()->screenRect().centre();
        engine->input().PointerDown(at);
        Frames(1);
        engine->input().PointerUp(at);
        Frames(1);
    }
    // The colour at a point of the last frame, as 0xRRGGBB.
    std::uint32_t At(int x, int y) {
        // The capture packs a pixel with red in the top byte and alpha in the lowest, so the shift
        // drops alpha: 0x1A2B3CFF becomes 0x1A2B3C.
        render::Image image;
        EXPECT_TRUE(window->Renderer().Capture(image));
        return image.At(x, y) >> 8;
    }
    ui::WidgetManager& Widgets() { return *engine->Find<ui::WidgetManager>(); }
    services::HouseAdScreen& Ad() { return *engine->Find<services::HouseAdScreen>(); }
    engine::SceneObject& ReviveChild(const char* name) {
        return *Widgets().RessurectPlayer->FindChild("Card")->FindChild(name);
    }
    // False while no player exists, so it can be polled across a scene change.
    bool InputOpen() {
        auto* hero = engine->Find<player::Player>();
        return hero != nullptr && hero->CanHandleInput();
    }
    // A fresh install's first run, played to a death at score 6: the resurrection offer is up.
    void DieAtSix() {
        ASSERT_TRUE(engine->scenes().LoadNow(first));
        ASSERT_TRUE(
            RunUntil([&] { return engine->scenes().activeName() == "Game" && InputOpen(); }));
        auto& flow = *engine->Find<run::GameFlowManager>();
        // What has been spawned is cleared and the score set before onDie, so the death is the
        // staged one and its score is known to be 6.
        engine->Find<spawn::SpawnManager>()->DestroySpawned();
        flow.score = 6;
        engine->Find<player::Player>()->onDie();
        ASSERT_TRUE(RunUntil([&] { return flow.isOfferOpen(); }, 300));
        Frames(30);
    }

    // Owns the service that was installed before the test, until TearDown hands it back.
    std::unique_ptr<platform::AdService> previousAds;
};

TEST_F(HouseAdsWindow, DeathThenAWatchedAdResurrects) {
    DieAtSix();
    auto& flow = *engine->Find<run::GameFlowManager>();
    ASSERT_TRUE(ReviveChild("BuyForAdButton").GetComponent<uikit::Button>()->interactable);
    Tap(ReviveChild("BuyForAdButton"));
    Frames(60);
    ASSERT_TRUE(Ad().isShowing());
    Screenshot("20_ad_rewarded_countdown");
    // Game time is stopped under the ad, yet the close button must still appear, so the countdown
    // cannot run on scaled time.
    EXPECT_EQ(engine->time().scale(), 0.f);
    EXPECT_TRUE(Ad().skipButton->activeSelf());
    // With the 60 frames above this makes 310 since the tap, by which point the ad must be
    // closable.
    Frames(4 * 60 + 10);
    Screenshot("21_ad_rewarded_closable");
    ASSERT_TRUE(Ad().closeButton->activeSelf());
    Tap(*Ad().closeButton);
    EXPECT_FALSE(Ad().isShowing());
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 600)) << "resurrected";
    // The count goes up only when a resurrection is granted; the skipped ad below must leave it at
    // 0.
    EXPECT_EQ(flow.ressurectsCount, 1);
    Frames(30);
    Screenshot("22_ad_resurrected");
}

TEST_F(HouseAdsWindow, ASkippedAdLeavesTheOfferAsItWas) {
    DieAtSix();
    Screenshot("23_offer_before_the_ad");
    Tap(ReviveChild("BuyForAdButton"));
    Frames(90);
    ASSERT_TRUE(Ad().isShowing());
    Tap(*Ad().skipButton);
    EXPECT_FALSE(Ad().isShowing());
    Frames(30);
    Screenshot("24_ad_skipped_offer_unchanged");
    auto& flow = *engine->Find<run::GameFlowManager>();
    EXPECT_TRUE(flow.isOfferOpen());
    EXPECT_EQ(flow.ressurectsCount, 0);
    EXPECT_TRUE(Widgets().RessurectPlayer->activeInHierarchy());
}

TEST_F(HouseAdsWindow, WithoutAnAdTheOptionIsShownDisabled) {
    // Replaces the service SetUp installed, before DieAtSix loads the scene. previousAds is left
    // alone, so TearDown still restores the right one.
    platform::InstallAdService(content::MakeAdService(content::AdsMode::Fail));
    DieAtSix();
    Screenshot("28_offer_without_an_ad");
    auto& button = *ReviveChild("BuyForAdButton").GetComponent<uikit::Button>();
    EXPECT_FALSE(button.interactable);
    // A tap on the disabled button must start no ad and leave the offer open.
    Tap(button.object());
    Frames(10);
    EXPECT_FALSE(Ad().isShowing());
    EXPECT_TRUE(engine->Find<run::GameFlowManager>()->isOfferOpen());
    EXPECT_TRUE(log.Contains("Error loading Ad Unit Rewarded_Android: NO_FILL - no ad to show"));
}

TEST_F(HouseAdsWindow, TheInterstitialAtTheEndOfTheEighthRun) {
    DieAtSix();
    auto& state = *engine->Find<progress::MainManager>();
    state.isFirstLaunch = false;
    // Seven runs are on record when the tap on NoThanks ends this one, which makes it the eighth.
    // Both fields are set after DieAtSix, which plays a first launch.
    state.runsCount = 7;
    Tap(ReviveChild("NoThanks"));
    Frames(40);
    ASSERT_TRUE(Ad().isShowing());
    Screenshot("25_ad_interstitial");
    // Some 40 frames in, the interstitial cannot be closed yet; 120 frames later the tap on the
    // same button must dismiss it.
    EXPECT_FALSE(Ad().closeButton->activeSelf());
    Frames(2 * 60);
    Screenshot("26_ad_interstitial_closable");
    Tap(*Ad().closeButton);
    EXPECT_FALSE(Ad().isShowing());
    Frames(30);
    EXPECT_TRUE(Widgets().EndGame->activeInHierarchy());
}

TEST_F(HouseAdsWindow, TheBannerRunsAlongTheBottomOfTheMainMenuOnly) {
    DieAtSix();
    auto& flow = *engine->Find<run::GameFlowManager>();
    EXPECT_FALSE(Ad().banner->activeSelf()) << "never over a run";
    flow.CancelRessurectiong();
    Frames(30);
    Tap(*Widgets().EndGame->FindChild("Card")->FindChild("Home"));
    ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }, 300));
    Frames(90);
    ASSERT_TRUE(Ad().banner->activeSelf());
    Screenshot("27_banner_main_menu");
    // The strip's forest green at the bottom edge of the window.
    const std::uint32_t bottom = At(270, 955);
    // The low byte of 0xRRGGBB is blue, so this wants blue below 96 of 255: 0x1F4D2B has 43 and
    // passes, while white has 255 and fails.
    EXPECT_LT(bottom & 0xff, 0x60u) << std::hex << bottom;
    // Not over the story told on the menu.
    Widgets().SetIntro(true);
    Frames(2);
    EXPECT_FALSE(Ad().banner->activeSelf());
    Widgets().SetIntro(false);
    Frames(2);
    EXPECT_TRUE(Ad().banner->activeSelf());
    // Set on the live state with no scene reload: the banner has to notice within two frames.
    engine->Find<progress::MainManager>()->noAds = true;
    Frames(2);
    EXPECT_FALSE(Ad().banner->activeSelf());
}

TEST_F(HouseAdsWindow, EachCardInTurn) {
    DieAtSix();
    engine->Find<run::GameFlowManager>()->CancelRessurectiong();
    auto& interstitial = *engine->Find<services::InterstitialAdsManager>();
    for (const content::HouseAdCardData& card : content::HouseAdCards()) {
        if (card.offer.empty()) {
            // Shown only when nothing else is left to offer.
            auto& state = *engine->Find<progress::MainManager>();
            // These unlocks stay in place for the cards that follow in the loop, so the order of
            // the catalogue matters here.
            state.availableMaps->maps.push_back("map2");
            for (const auto& skin : content::SkinCatalogue())
                state.availableSkins->push_back(skin.name);
            for (auto& quest : state.questsProgress->quests) quest.isPassed = true;
        }
        // Called directly, so no run has to end for each card; the cards are expected in catalogue
        // order.
        interstitial.ShowAd();
        Frames(2 * 60 + 10);
        ASSERT_TRUE(Ad().isShowing());
        EXPECT_EQ(Ad().TMPtitle->entry(), card.title);
        Screenshot("29_card_" + card.name);
        Tap(*Ad().closeButton);
        ASSERT_FALSE(Ad().isShowing());
        Frames(2);
    }
}

// The card over the end of a run, in a large window: the leaves, the end panel and the card
// all at once, more pictures than most frames. Once it is up, nothing on it is drawn from a
// smaller picture blown up.
TEST_F(HouseAdsWindow, TheCardsArtIsSharpInALargeWindow) {
    // SDL numbers windows from 1 as they are created, so this is the first one.
    SDL_Window* sdlWindow = SDL_GetWindowFromID(1);
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 1080, 1920);
    Frames(2);
    // The engine learns the new size before the scene loads, so the run and its panels are laid
    // out for the large window.
    window->SyncScreenSize(*engine);
    DieAtSix();
    engine->Find<run::GameFlowManager>()->CancelRessurectiong();
    auto& interstitial = *engine->Find<services::InterstitialAdsManager>();
    interstitial.ShowAd();
    Frames(60);
    ASSERT_TRUE(Ad().isShowing());
    // Proves the resize took effect; in a smaller play area the pictures might need no enlarging
    // and the check below would mean little.
    ASSERT_EQ(window->Renderer().PlayArea().h, 1920);
    Screenshot("29_card_large_window");
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_EQ(window->Renderer().BlownUp(), 0) << "frame " << i;
    }
}

TEST_F(HouseAdsWindow, EveryTextOfTheAdsFitsItsLabelInEveryLanguage) {
    ASSERT_TRUE(engine->scenes().LoadNow(first));
    Frames(2);
    auto& locales = *engine->Find<text::Localization>();
    services::HouseAdScreen& ad = Ad();
    // Every part of the card and the banner on at once (no frame runs, so nothing hides them).
    for (auto* part : {&ad.adPanel, &ad.banner, &ad.skipButton, &ad.closeButton, &ad.rewardEarned})
        (*part)->SetActive(true);
    std::vector<uikit::Label*> labels;
    // Walks the tree depth first, inactive children included, and keeps objects that carry both a
    // label and a localization binding. It is a std::function because the lambda calls itself.
    std::function<void(engine::SceneObject&)> collect = [&](engine::SceneObject& o) {
        if (auto* l = o.GetComponent<uikit::Label>();
            l && o.GetComponent<text::LocalizationBinding>())
            labels.push_back(l);
        for (std::size_t i = 0; i < o.childCount(); ++i) collect(o.child(i));
    };
    collect(*ad.adPanel);
    collect(*ad.banner);
    // Guards against a walk that finds little or nothing, which would let the loops below pass
    // without measuring.
    ASSERT_GE(labels.size(), 8u);
    int checked = 0;
    for (const char* locale : {"en", "ru", "de", "es", "fr"}) {
        ASSERT_TRUE(locales.SelectLocale(locale));
        for (const content::HouseAdCardData& card : content::HouseAdCards()) {
            ad.TMPtitle->SetEntry(card.title);
            ad.TMPbody->SetEntry(card.body);
            ad.TMPbanner->SetEntry(card.banner);
            // The skip text takes the seconds left as an argument, so it is measured with a number
            // filled in.
            ad.TMPskip->SetArguments({"5"});
            for (auto* b :
                 {ad.TMPtitle.Get(), ad.TMPbody.Get(), ad.TMPbanner.Get(), ad.TMPskip.Get()})
                b->Refresh();
            // Labels whose entry does not depend on the card are refreshed here too, so each is
            // measured in the current language.
            for (uikit::Label* label : labels) {
                if (auto* b = label->object().GetComponent<text::LocalizationBinding>())
                    b->Refresh();
                const engine::Vec2 box =
                    label->object().GetComponent<uikit::RectTransform>()->sizeDelta;
                EXPECT_FALSE(label->text.empty()) << locale << " " << label->object().name;
                // Only a label that does not wrap can run out sideways; one that wraps grows in
                // height instead, which the next check covers for both.
                if (!label->wrap) {
                    EXPECT_LE(label->PreferredWidth(), box.x)
                        << locale << " " << label->object().name << ": " << label->text;
                }
                EXPECT_LE(label->PreferredHeight(), box.y)
                    << locale << " " << label->object().name << ": " << label->text;
                ++checked;
            }
        }
    }
    // Confirms that no combination was passed over: with 6 cards and 8 labels, five languages
    // would give 240.
    EXPECT_EQ(checked, 5 * static_cast<int>(content::HouseAdCards().size() * labels.size()));
}

}  // namespace
