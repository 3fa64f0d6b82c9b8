#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

#include "content/Ads.h"
#include "content/Goals.h"
#include "content/Templates.h"
#include "host/platform/AdService.h"
#include "run/LevelManager.h"
#include "services/HouseAdScreen.h"
#include "services/InterstitialAdsManager.h"
#include "spawn/SpawnManager.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/DialogManager.h"

namespace {

// The real game with the house ads, so an ad card can come up over a run.
class PauseHolds : public scenetest::SceneFixture {
  protected:
    void SetUp() override {
        previousAds_ = platform::InstallAdService(content::MakeAdService(content::AdsMode::House));
        SceneFixture::SetUp();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        platform::InstallAdService(std::move(previousAds_));
    }

    player::Player* hero() { return e().Find<player::Player>(); }
    bool InputOpen() { return hero() != nullptr && hero()->CanHandleInput(); }
    // A returning player's run, from the menu's Play.
    void InARun() {
        ASSERT_NO_FATAL_FAILURE(ReturningPlayer([](progress::MainManager&) {}));
        ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeInHierarchy(); }, 120));
        Press(engine::Key::Enter);
        ASSERT_TRUE(RunUntilScene("Game"));
        ASSERT_TRUE(RunUntil([&] { return InputOpen(); }, 400));
    }
    void Pad(engine::PadButton button) {
        e().input().PadButtonPressed(0, button);
        Frames(1);
        e().input().PadButtonReleased(0, button);
        Frames(1);
    }
    // The menu as a player finds it: time runs, and Play shows and plays.
    void ExpectAWorkingMenu() {
        ASSERT_TRUE(RunUntilScene("MainMenu", 300)) << "the load went through";
        EXPECT_EQ(e().time().scale(), 1.f);
        ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeInHierarchy(); }, 120))
            << "no Play button";
        Frames(30);
        Press(engine::Key::Enter);
        EXPECT_TRUE(
            RunUntil([&] { return scene() == "Game" || widgets().Intro->activeSelf(); }, 300))
            << "Play did nothing";
    }

    std::unique_ptr<platform::AdService> previousAds_;
};

// A game sent out of sight (a hidden tab, a minimised window) pauses a run in play as the pause
// button does, and only once; on the menu it changes nothing.
TEST_F(PauseHolds, GoingOutOfSightPausesARunInPlay) {
    ASSERT_NO_FATAL_FAILURE(InARun());
    const double runTime = e().time().scaledTime();
    e().input().SentAway();
    Frames(2);
    ASSERT_TRUE(widgets().PauseMenu->activeSelf()) << "the pause menu is up";
    EXPECT_EQ(e().time().scale(), 0.f);
    e().input().SentAway();  // away again while paused: still paused, not resumed
    Frames(30);
    EXPECT_TRUE(widgets().PauseMenu->activeSelf());
    EXPECT_EQ(e().time().scale(), 0.f);
    EXPECT_NEAR(e().time().scaledTime(), runTime, 0.1) << "the run stood still";
    Tap(Child(widgets().PauseMenu, "Card", "Exit"));
    ASSERT_TRUE(RunUntilScene("MainMenu", 300));
    ASSERT_TRUE(RunUntil([&] { return widgets().PlayButton->activeInHierarchy(); }, 120));
    e().input().SentAway();
    Frames(5);
    EXPECT_EQ(e().time().scale(), 1.f) << "the menu goes on";
    EXPECT_TRUE(widgets().PlayButton->activeInHierarchy());
}

// Exit leaves the run as it stood: under the closing leaves nothing moves, nothing ends, and no
// key, swipe or pad button reaches the run or the pause menu still on screen.
TEST_F(PauseHolds, ExitKeepsTheRunPausedAndDeafUnderTheCover) {
    ASSERT_NO_FATAL_FAILURE(InARun());
    Press(engine::Key::Escape);
    ASSERT_TRUE(widgets().PauseMenu->activeSelf());
    engine::Handle<engine::SceneObject> pauseMenu = widgets().PauseMenu;
    engine::Handle<engine::SceneObject> endGame = widgets().EndGame;
    engine::Handle<player::Player> player = hero();
    const engine::Vec3 at = player->object().position();
    const double runTime = e().time().scaledTime();
    const int score = e().Find<run::GameFlowManager>()->score;
    Tap(Child(widgets().PauseMenu, "Card", "Exit"));
    int tries = 0;
    for (; pauseMenu.alive() && scene() == "Game" && !e().scenes().loading(); ++tries) {
        EXPECT_EQ(e().time().scale(), 0.f) << "frame " << e().time().frameCount();
        EXPECT_EQ(e().time().scaledTime(), runTime);
        EXPECT_TRUE(pauseMenu->activeSelf()) << "the pause menu heard a key";
        EXPECT_FALSE(endGame->activeSelf());
        EXPECT_EQ(player->object().position().xy(), at.xy());
        EXPECT_FALSE(player->isDead);
        switch (tries % 5) {
            case 0:
                Press(engine::Key::W);
                break;
            case 1:
                Swipe({1.f, 0.f});
                break;
            case 2:
                Press(engine::Key::Escape);
                break;
            case 3:
                Pad(engine::PadButton::Start);
                break;
            default:
                Pad(engine::PadButton::Up);
                break;
        }
    }
    EXPECT_GT(tries, 10) << "the cover was as long as ever";
    if (auto* flow = e().Find<run::GameFlowManager>()) {
        EXPECT_EQ(flow->score, score);
    }
    ExpectAWorkingMenu();
}

// Something that stops time while the next scene loads does not come along into it.
struct LoadCase {
    const char* name;
    bool firstStart;
    // Called each frame of the cover with the frames since the load was asked for.
    std::function<void(scenetest::SceneFixture&, engine::Engine&, int)> during;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class PauseUnderALoad : public PauseHolds, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(PauseUnderALoad, TheMenuComesUpRunningWithAWorkingPlayButton) {
    const LoadCase& c = GetParam();
    if (c.firstStart) {
        Start();
        ASSERT_TRUE(RunUntilScene("Game"));
        // The first lesson comes 2.8 s into the run: under a cover asked for at 2.3 s.
        Frames(138);
    } else {
        ASSERT_NO_FATAL_FAILURE(InARun());
    }
    e().Find<run::LevelManager>()->LoadLevelByName("MainMenu");
    for (int frame = 0; scene() == "Game" && frame < 300; ++frame) {
        c.during(*this, e(), frame);
        Frames(1);
    }
    ExpectAWorkingMenu();
}

void Greet(engine::Engine& e) {
    if (auto* dialogs = e.Find<ui::DialogManager>(); dialogs && !dialogs->showing())
        dialogs->ShowDialog("intro");
}

INSTANTIATE_TEST_SUITE_P(
    Pauses, PauseUnderALoad,
    ::testing::Values(LoadCase{"a rescued animal's greeting under the cover", false,
                               [](scenetest::SceneFixture&, engine::Engine& e, int frame) {
                                   if (frame == 20) Greet(e);
                               }},
                      LoadCase{"a greeting as the load starts", false,
                               [](scenetest::SceneFixture&, engine::Engine& e, int) {
                                   if (e.scenes().loading()) Greet(e);
                               }},
                      LoadCase{"a lesson's timer", true,
                               [](scenetest::SceneFixture&, engine::Engine&, int) {}},
                      LoadCase{"the diamond popup", false,
                               [](scenetest::SceneFixture&, engine::Engine& e, int frame) {
                                   if (frame != 10) return;
                                   auto* hero = e.Find<player::Player>();
                                   const auto* gem = content::TemplatesFor(e).Find(
                                       content::names::kAnimalDiamond);
                                   const engine::Vec2 at = hero->object().position().xy();
                                   e.Find<spawn::SpawnManager>()->SpawnAt(*gem, at);
                               }}));

// The countdown after Resume gives back its own pause only: an ad card that came up meanwhile
// keeps the run still until it is closed.
TEST_F(PauseHolds, TheCountdownLeavesTheRunPausedUnderAnAdCard) {
    ASSERT_NO_FATAL_FAILURE(InARun());
    Press(engine::Key::Escape);
    ASSERT_TRUE(widgets().PauseMenu->activeSelf());
    Tap(Child(widgets().PauseMenu, "Card", "Resume"));
    ASSERT_TRUE(widgets().Countdown->activeSelf());
    Frames(30);
    auto* interstitial = e().Find<services::InterstitialAdsManager>();
    ASSERT_NE(interstitial, nullptr);
    interstitial->LoadAd();
    interstitial->ShowAd();
    auto* card = e().Find<services::HouseAdScreen>();
    ASSERT_TRUE(RunUntil([&] { return card->isShowing(); }, 5));
    const double runTime = e().time().scaledTime();
    for (int i = 0; i < 4 * 60; ++i) {
        Frames(1);
        ASSERT_TRUE(card->isShowing());
        EXPECT_EQ(e().time().scale(), 0.f) << "frame " << i << " of the card";
    }
    EXPECT_FALSE(widgets().Countdown->activeSelf()) << "the count went on in real time";
    EXPECT_EQ(e().time().scaledTime(), runTime);
    card->Close();
    ASSERT_FALSE(card->isShowing());
    Frames(1);
    EXPECT_EQ(e().time().scale(), 1.f) << "with the card gone nothing holds the run";
}

}  // namespace
