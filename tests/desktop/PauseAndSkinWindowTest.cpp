#include <gtest/gtest.h>

#include <string>

#include "host/engine/Engine.h"
#include "host/text/Localization.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "shop/SkinShopManager.h"
#include "tests/desktop/GameOnScreen.h"
#include "ui/MenuScenery.h"
#include "ui/WidgetManager.h"

namespace {

// A returning player's menu and run in the real window, for the pictures a person looks at.
class PauseAndSkinWindow : public desktoptest::GameOnScreen {
  protected:
    void OpenMenu(int stars) {
        ASSERT_NO_FATAL_FAILURE(EarlierStart([&](progress::MainManager& state) {
            state.tutorialCompleted = true;
            state.isFreeCoinsGiven = true;
            state.lastTimeDaysInRow = progress::DayStamp(state.Now());
            state.stars = stars;
        }));
        ASSERT_TRUE(engine->scenes().LoadNow(first));
        ASSERT_TRUE(RunUntil([&] { return engine->scenes().activeName() == "MainMenu"; }));
        Frames(90);
    }
    ui::WidgetManager& Widgets() { return *engine->Find<ui::WidgetManager>(); }
    void Tap(engine::SceneObject& target) {
        const engine::Vec2 at = target.GetComponent<uikit::RectTransform>()->screenRect().centre();
        engine->input().PointerDown(at);
        Frames(1);
        engine->input().PointerUp(at);
        Frames(1);
    }
};

// A skin bought in the shop is on the hero of the menu as soon as the shop closes.
TEST_F(PauseAndSkinWindow, TheMenuHeroInTheSkinJustBought) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu(600));
    auto& shop = *Widgets().SkinsShop;
    shop.SetActive(true);
    Frames(40);
    auto* manager = shop.GetComponent<shop::SkinShopManager>();
    ASSERT_NE(manager, nullptr);
    manager->ChangeRight();
    manager->BuyForCoins();
    ASSERT_EQ(*engine->Find<progress::MainManager>()->currentSkin, "skin2");
    shop.SetActive(false);
    Frames(60);
    Screenshot("30_menu_hero_new_skin");
    EXPECT_EQ(engine->Find<ui::MenuScenery>()->figure->currentSkin(), "skin2");
}

// The pause menu's leave button, which says the run's stars are lost, in every language.
TEST_F(PauseAndSkinWindow, ThePauseMenuInEveryLanguage) {
    ASSERT_NO_FATAL_FAILURE(OpenMenu(0));
    ASSERT_TRUE(engine->scenes().LoadNow("Game"));
    ASSERT_TRUE(RunUntil([&] {
        auto* p = engine->Find<player::Player>();
        return p && p->CanHandleInput();
    }));
    Tap(*Widgets().HUD->FindChild("TopBar")->FindChild("Pause"));
    Frames(30);
    ASSERT_TRUE(Widgets().PauseMenu->activeInHierarchy());
    auto& locales = *engine->Find<text::Localization>();
    for (const char* locale : {"en", "de", "es", "fr", "ru"}) {
        ASSERT_TRUE(locales.SelectLocale(locale));
        Frames(2);
        Screenshot(std::string("31_pause_menu_") + locale);
    }
}

}  // namespace
