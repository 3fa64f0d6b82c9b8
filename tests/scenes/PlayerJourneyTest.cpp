#include <gtest/gtest.h>

#include <string>

#include "host/text/Localization.h"
#include "host/uikit/Label.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/WidgetManager.h"

namespace {

// A player's run through the real scenes and the interface's own buttons. The journeys that are
// only inputs and checks (a fresh install through death, restart, pause, the menu and back)
// are in tests/journeys/player.txt.
class PlayerJourney : public scenetest::SceneFixture {
  protected:
    ui::WidgetManager& widgets() { return *e().Find<ui::WidgetManager>(); }
    run::GameFlowManager& flow() { return *e().Find<run::GameFlowManager>(); }
    player::Player& hero() { return *e().Find<player::Player>(); }

    bool InputOpen() { return e().Find<player::Player>() && hero().CanHandleInput(); }
};

// Stars are credited only when a run ends; leaving from the pause menu gives them up, and the
// button says so in every language before it is pressed.
TEST_F(PlayerJourney, LeavingFromThePauseMenuSaysTheRunsStarsAreLostAndLosesThem) {
    ReturningPlayer([](progress::MainManager&) {});
    ASSERT_TRUE(e().scenes().LoadNow("Game"));
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    flow().stars = 7;
    Tap(Child(widgets().HUD, "TopBar", "Pause"));
    engine::SceneObject& exit = Child(widgets().PauseMenu, "Card", "Exit");
    auto& locales = *e().Find<text::Localization>();
    const struct {
        const char* locale;
        const char* words;
    } cases[] = {{"en", "Stars of this run are lost"},
                 {"de", "Sterne dieses Laufs gehen verloren"},
                 {"es", "Pierdes las estrellas de esta partida"},
                 {"fr", "Tu perds les étoiles de cette partie"},
                 {"ru", "Звёзды этого забега пропадут"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(locales.SelectLocale(c.locale));
        Frames(1);
        std::string said;
        for (std::size_t i = 0; i < exit.childCount(); ++i)
            if (auto* label = exit.child(i).GetComponent<uikit::Label>()) said += label->text + " ";
        EXPECT_NE(said.find(c.words), std::string::npos) << c.locale << ": " << said;
    }
    ASSERT_TRUE(locales.SelectLocale("en"));
    const std::int32_t balance = state()->stars;
    Tap(exit);
    ASSERT_TRUE(RunUntilScene("MainMenu", 120));
    EXPECT_EQ(state()->stars, balance) << "the run's stars are not credited";
}

}  // namespace
