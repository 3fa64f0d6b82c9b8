/*
 * Plays popups over popups and the run's end cards through the engine's input and the widget
 * manager, asserting which panel is active at key steps and leaving the look of each to a
 * screenshot. The menu tests seed an earlier start and wait for the main menu; the run test seeds
 * nothing, so the first scene leads straight into a run, which is then ended by hand. Helpers use
 * fatal assertions, which only leave the helper itself, so tests wrap them in
 * ASSERT_NO_FATAL_FAILURE. The frame counts between steps give panels time to move before a
 * picture or the next input.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Ads.h"
#include "host/platform/AdService.h"
#include "host/text/Localization.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/GameFlowManager.h"
#include "shop/CollectedManager.h"
#include "spawn/SpawnManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "ui/WidgetManager.h"

namespace {

// Popups over popups and the run's end cards in the real window, for a person to look at.
class PopupStackWindow : public desktoptest::GameOnScreen {
  protected:
    void SetUp() override {
        // The house ads go in before the base set-up, so they are the installed service from the
        // game's first moment. What was installed before is kept here for TearDown.
        previousAds = platform::InstallAdService(content::MakeAdService(content::AdsMode::House));
        GameOnScreen::SetUp();
    }
    void TearDown() override {
        // The reverse order of SetUp: the game goes first, while the house ads are still
        // installed, and only then does the earlier service come back.
        GameOnScreen::TearDown();
        platform::InstallAdService(std::move(previousAds));
    }
    ui::WidgetManager& Widgets() { return *engine->Find<ui::WidgetManager>(); }
    void Press(engine::Key key) {
        engine->input().KeyPressed(key);
        // A frame between down and up lets the game see the key held; both in one frame could
        // cancel out.
        Frames(1);
        engine->input().KeyReleased(key);
        Frames(1);
    }
    void TapOn(engine::SceneObject& target) {
        // The target needs a RectTransform and must already be laid out, since the tap lands at
        // the centre of its current screen rectangle.
        const engine::Vec2 at = target.GetComponent<uikit::RectTransform>()->screenRect().centre();
        engine->input().PointerDown(at);
        Frames(1);
        engine->input().PointerUp(at);
        Frames(1);
    }
    void OpenMenu(int diamonds) {
        ASSERT_NO_FATAL_FAILURE(EarlierStart([diamonds](progress::MainManager& state) {
            state.tutorialCompleted = true;
            state.isFreeCoinsGiven = true;
            // Today's stamp counts the daily reward as taken, so its offer does not cover the
            // menu.
            state.lastTimeDaysInRow = progress::DayStamp(state.Now());
            state.diamonds = diamonds;
            state.energy = 0;
        }));
        ASSERT_TRUE(engine->scenes().LoadNow(first));
        ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
        Frames(90);
    }
    // Also false while no player exists, so it can be polled during a scene change.
    bool InputOpen() {
        auto* hero = engine->Find<player::Player>();
        return hero != nullptr && hero->CanHandleInput();
    }
    // A fresh install's first run, dead at score 6.
    void DieAtSix(int resurrections, bool questsDone) {
        ASSERT_TRUE(engine->scenes().LoadNow(first));
        ASSERT_TRUE(
            RunUntil([&] { return engine->scenes().activeName() == "Game" && InputOpen(); }));
        auto& flow = *engine->Find<run::GameFlowManager>();
        engine->Find<spawn::SpawnManager>()->DestroySpawned();
        // Score, resurrection count and quest state are set before onDie, because the cards that
        // follow are to show them.
        flow.score = 6;
        flow.ressurectsCount = resurrections;
        if (questsDone) engine->Find<progress::QuestManager>()->isFinished = true;
        engine->Find<player::Player>()->onDie();
        // Returns with the offer still open; the caller decides how to leave it.
        ASSERT_TRUE(RunUntil([&] { return flow.isOfferOpen(); }, 300));
        Frames(30);
    }

    std::unique_ptr<platform::AdService> previousAds;
};

TEST_F(PopupStackWindow, TheQuitCardInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu(0));
    Press(engine::Key::Escape);
    Frames(45);
    ASSERT_TRUE(Widgets().QuitGame->activeInHierarchy());
    auto* texts = engine->Find<text::Localization>();
    // The loop below picks locales by index 0 to 4, so a sixth language fails here instead of
    // going without a picture.
    ASSERT_EQ(texts->availableLocales().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(texts->SelectLocale(i));
        Frames(3);
        Screenshot("popups_quit_" + texts->selectedLocale()->code);
    }
    ASSERT_TRUE(texts->SelectLocale(0));
}

TEST_F(PopupStackWindow, APopupOpenedFromAPopupComesOnTopAloneAndGoesBack) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu(0));
    Widgets().SetBuyEnergy(true);
    Frames(45);
    Screenshot("popups_1_energy");
    // With no diamonds to pay with, Refill leads to the diamonds shop, which is asserted below.
    TapOn(*Widgets().BuyEnergy->FindChild("Card")->FindChild("Refill"));
    Frames(45);
    ASSERT_TRUE(Widgets().BuyDiamonds->activeInHierarchy());
    Screenshot("popups_2_star_shop_over_energy");
    engine->Find<shop::CollectedManager>()->ShowPopup(
        {shop::CollectedItem("", "coin_gold", "", 50)});
    Frames(45);
    Screenshot("popups_3_reward_over_star_shop");
    // Three popups are stacked now: energy, shop, reward. The first Escape takes the reward and
    // the second the shop, leaving energy. Only the shop's closing is asserted; the pictures show
    // the rest.
    Press(engine::Key::Escape);
    Frames(45);
    Screenshot("popups_4_star_shop_again");
    Press(engine::Key::Escape);
    Frames(45);
    ASSERT_FALSE(Widgets().BuyDiamonds->activeInHierarchy());
    Screenshot("popups_5_energy_again");
}

TEST_F(PopupStackWindow, TheRewardOverTheDaysInARow) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu(0));
    Widgets().SetDaysInRow(true);
    Frames(45);
    engine->Find<shop::CollectedManager>()->ShowPopup({shop::CollectedItem("", "star", "", 75)});
    Frames(45);
    Screenshot("popups_reward_over_days_in_a_row");
}

TEST_F(PopupStackWindow, TheRunEndCardsInTheirStates) {
    // One resurrection already used makes this the second offer.
    ASSERT_NO_FATAL_FAILURE(DieAtSix(1, true));
    Screenshot("popups_revive_second_offer");
    engine->Find<run::GameFlowManager>()->CancelRessurectiong();
    ASSERT_TRUE(RunUntil([&] { return Widgets().EndGame->activeInHierarchy(); }, 120));
    Frames(60);
    Screenshot("popups_end_all_quests_done_notice");
    // The notice may or may not be up, so it is closed only if active; the last picture shows the
    // end card without it.
    if (Widgets().DailyCompleted->activeInHierarchy()) Widgets().SetDailyCompleted(false);
    Frames(30);
    Screenshot("popups_end_all_quests_done");
}

}  // namespace
