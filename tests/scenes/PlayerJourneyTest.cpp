#include <gtest/gtest.h>

#include <string>

#include "content/Hazards.h"
#include "core/EventManager.h"
#include "core/PoolManager.h"
#include "host/text/Localization.h"
#include "host/uikit/Label.h"
#include "host/uikit/RectTransform.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "spawn/SpawnManager.h"
#include "tests/scenes/SceneFixture.h"
#include "tests/support/LogLines.h"
#include "ui/Intro.h"
#include "ui/WidgetManager.h"

namespace {

// A new player's first minutes, through the real scenes and the interface's own buttons: a
// fresh install opens into a run, the character hops, dies, is offered a resurrection or sees
// the end panel, restarts, pauses and resumes through the countdown, leaves for the menu and
// plays again after the story; the save on disk follows.
class PlayerJourney : public scenetest::SceneFixture {
  protected:
    ui::WidgetManager& widgets() { return *e().Find<ui::WidgetManager>(); }
    run::GameFlowManager& flow() { return *e().Find<run::GameFlowManager>(); }
    player::Player& hero() { return *e().Find<player::Player>(); }

    bool InputOpen() { return e().Find<player::Player>() && hero().CanHandleInput(); }
    // A hop up with the path cleared first, and the hazard the move may drop in the way taken
    // away as it lands, so no hazard decides the test.
    void SafeHop() {
        auto& spawner = *e().Find<spawn::SpawnManager>();
        spawner.DestroySpawned();
        const int before = flow().score;
        e().input().KeyPressed(engine::Key::W);
        Frames(1);
        e().input().KeyReleased(engine::Key::W);
        for (spawn::ObjectList* placed : {&spawner.spawnedInstant, &spawner.oldSpawnedInstant})
            for (const auto& h : *placed)
                if (h) e().Find<core::PoolManager>()->DestroySpawned(*h);
        ASSERT_TRUE(RunUntil([&] { return flow().score == before + 1 && InputOpen(); }, 240));
    }
    std::string LabelText(engine::SceneObject& o) { return o.GetComponent<uikit::Label>()->text; }
    int Played(const char* clip) {
        int n = 0;
        for (const auto& p : audio().History()) n += p.clip == clip;
        return n;
    }
};

TEST_F(PlayerJourney, FromAFreshInstallThroughDeathRestartPauseMenuAndBack) {
    e().random().Seed(11);
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400)) << "the first fill opens input";
    EXPECT_FALSE(state()->tutorialCompleted);
    // The tutorial's three hops.
    PlayTheTutorial();
    EXPECT_EQ(flow().score, 3);
    const int tutorialStars = flow().stars;

    // Hops, seen on the score counter; a star on the way is collected, seen on the stars
    // counter and heard.
    const int moves = Played("Move");
    const int chimes = Played("CollectCoin");
    SafeHop();
    const engine::Vec2 ahead = hero().object().position().xy() + engine::Vec2{0.f, 2.f};
    e().Find<spawn::SpawnManager>()->DestroySpawned();
    ASSERT_NE(e().Find<core::PoolManager>()->Spawn(*e().FindTemplate(content::names::kStar), ahead),
              nullptr);
    e().input().KeyPressed(engine::Key::W);
    Frames(1);
    e().input().KeyReleased(engine::Key::W);
    ASSERT_TRUE(RunUntil([&] { return flow().score == 5 && InputOpen(); }, 240));
    EXPECT_EQ(flow().stars, tutorialStars + 1);
    EXPECT_EQ(Played("CollectCoin") - chimes, 1);
    Frames(1);
    EXPECT_EQ(LabelText(*Child(widgets().HUD, "TopBar", "StarsStats").FindChild("TMP")),
              std::to_string(tutorialStars + 1));
    for (int i = 0; i < 4; ++i) SafeHop();
    Frames(1);
    EXPECT_EQ(flow().score, 9);
    EXPECT_EQ(LabelText(Child(widgets().HUD, nullptr, "TMPscore")), "9");
    EXPECT_EQ(Played("Move") - moves, 6);

    // A death at nine: the offer. "No, thanks" ends the run.
    hero().onDie();
    EXPECT_EQ(Played("Death"), 1);
    ASSERT_TRUE(RunUntil([&] { return widgets().RessurectPlayer->activeInHierarchy(); }, 300));
    Frames(30);
    Tap(Child(widgets().RessurectPlayer, "Card", "NoThanks"));
    ASSERT_TRUE(RunUntil([&] { return widgets().EndGame->activeInHierarchy(); }, 60));
    EXPECT_FALSE(widgets().RessurectPlayer->activeSelf());
    Frames(5);
    EXPECT_EQ(LabelText(Child(widgets().EndGame, "Card", "TMPscore")), "9");

    // The save on disk: the run is settled.
    {
        auto saved = SavedRecord();
        ASSERT_TRUE(saved);
        EXPECT_TRUE(saved->tutorialCompleted);
        EXPECT_EQ(saved->bestScore, 10) << "9 does not beat the first-launch best of 10";
        EXPECT_EQ(saved->stars, tutorialStars + 1) << "the run's stars are credited";
    }

    // Restart: a new run of the same scene.
    engine::Handle<run::GameFlowManager> oldRun = &flow();
    Tap(Child(widgets().EndGame, "Card", "Restart"));
    ASSERT_TRUE(RunUntil([&] { return !oldRun.alive() && scene() == "Game"; }, 120));
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 200));
    EXPECT_EQ(flow().score, 0);
    SafeHop();

    // Pause, then resume through 3-2-1 on real time.
    Tap(Child(widgets().HUD, "TopBar", "Pause"));
    EXPECT_EQ(e().time().scale(), 0.f);
    EXPECT_TRUE(widgets().PauseMenu->activeSelf());
    Tap(Child(widgets().PauseMenu, "Card", "Resume"));
    EXPECT_FALSE(widgets().PauseMenu->activeSelf());
    EXPECT_TRUE(widgets().Countdown->activeSelf());
    EXPECT_EQ(LabelText(Child(widgets().Countdown, nullptr, "TMPcount")), "3");
    Frames(120);
    EXPECT_EQ(e().time().scale(), 0.f) << "still counting";
    ASSERT_TRUE(RunUntil([&] { return e().time().scale() == 1.f; }, 90));
    EXPECT_FALSE(widgets().Countdown->activeSelf());
    SafeHop();

    // Pause and leave for the main menu.
    Tap(Child(widgets().HUD, "TopBar", "Pause"));
    Tap(Child(widgets().PauseMenu, "Card", "Exit"));
    ASSERT_TRUE(RunUntilScene("MainMenu", 120));
    EXPECT_EQ(e().time().scale(), 1.f);
    CloseOffers();  // the first start's daily reward
    ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeInHierarchy(); }, 120));
    Frames(30);

    // And play again: on this first start of the game the story comes first, one tap a line
    // and one more, and then the run.
    Tap(Child(widgets().PlayButton, nullptr, "Button"));
    ui::Intro* intro = e().Find<ui::Intro>();
    ASSERT_TRUE(intro != nullptr && intro->telling());
    for (size_t i = 0; i <= intro->dialogPack->dialogs.size(); ++i) {
        Frames(60);
        ASSERT_EQ(scene(), "MainMenu");
        Tap(Child(widgets().Intro, nullptr, "Background"));
    }
    ASSERT_TRUE(RunUntilScene("Game", 240));
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 200));
    EXPECT_EQ(flow().score, 0);
}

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

TEST_F(PlayerJourney, ADeathBeforeSixGoesStraightToTheEndPanelAndARecordIsSaved) {
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    state()->bestScore = 2;
    PlayTheTutorial();  // three hops
    hero().onDie();
    ASSERT_TRUE(RunUntil([&] { return widgets().EndGame->activeInHierarchy(); }, 300));
    EXPECT_FALSE(widgets().RessurectPlayer->activeSelf());
    auto saved = SavedRecord();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->bestScore, 3);
    EXPECT_TRUE(saved->tutorialCompleted);

    // The home button leads to the main menu, where the record shows.
    Tap(Child(widgets().EndGame, "Card", "Home"));
    ASSERT_TRUE(RunUntilScene("MainMenu", 120));
    Frames(2);
    engine::SceneObject* menu = widgets().MainMenu.Get();
    EXPECT_EQ(LabelText(*menu->FindChild("Best")->FindChild("TMPbestScore")), "3");
}

// Home, then the restart before the leaves have closed: the first choice stands, and the
// second leaves nothing behind (no energy spent, no second load).
TEST_F(PlayerJourney, HomeThenAgainOnTheEndPanelLoadsTheMenuOnce) {
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    hero().onDie();
    ASSERT_TRUE(RunUntil([&] { return widgets().EndGame->activeInHierarchy(); }, 300));
    const int energy = state()->energy;
    Tap(Child(widgets().EndGame, "Card", "Home"));
    Frames(10);
    EXPECT_EQ(e().time().scale(), 0.f) << "the run stands still under the cover";
    // Under the cover the panel hears no tap.
    Tap(Child(widgets().EndGame, "Card", "Restart"));
    EXPECT_EQ(testsupport::LinesWith(log_, "already under way"), 0);
    ASSERT_TRUE(RunUntilScene("MainMenu", 120));
    Frames(120);
    EXPECT_EQ(scene(), "MainMenu") << "no second load";
    EXPECT_EQ(state()->energy, energy) << "the ignored restart spent nothing";
    EXPECT_TRUE(widgets().PlayButton->activeSelf());
}

}  // namespace

namespace {

TEST_F(PlayerJourney, EscapePausesARunInPlayAndResumesFromThePauseMenu) {
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    auto press = [&] {
        e().input().KeyPressed(engine::Key::Escape);
        Frames(1);
        e().input().KeyReleased(engine::Key::Escape);
        Frames(1);
    };
    // A lesson already holds the game still: neither Escape nor the pause button adds a pause
    // whose countdown would let time run under the lesson.
    ASSERT_TRUE(RunUntil([&] { return Lesson() != nullptr; }, 400));
    press();
    Tap(Child(widgets().HUD, "TopBar", "Pause"));
    EXPECT_FALSE(widgets().PauseMenu->activeSelf());
    EXPECT_EQ(e().time().scale(), 0.f);
    EXPECT_NE(Lesson(), nullptr);
    PlayTheTutorial();
    press();
    EXPECT_TRUE(widgets().PauseMenu->activeSelf());
    EXPECT_EQ(e().time().scale(), 0.f);
    press();
    EXPECT_FALSE(widgets().PauseMenu->activeSelf());
    EXPECT_TRUE(widgets().Countdown->activeSelf());
    press();  // counting down: no second pause menu under the numbers
    EXPECT_FALSE(widgets().PauseMenu->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return e().time().scale() == 1.f; }, 240));

    hero().onDie();
    press();
    EXPECT_FALSE(widgets().PauseMenu->activeSelf()) << "not while the character dies";
    ASSERT_TRUE(RunUntil([&] { return widgets().EndGame->activeSelf(); }, 300));
    press();
    EXPECT_FALSE(widgets().PauseMenu->activeSelf()) << "nothing to pause once the run is over";
}

}  // namespace
