#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "host/uikit/Label.h"
#include "progress/EnergyTimer.h"
#include "run/GameFlowManager.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/WidgetManager.h"

namespace {

constexpr std::int32_t kNow = 1750000000;

// The economy around the run, through the real scenes and their buttons: energy, its shop and
// its clock, the diamonds shop, the skins and the maps.
class EconomyJourney : public scenetest::SceneFixture {
  protected:
    bool Open(const ui::WidgetManager::Panel& panel) {
        return panel.Get() != nullptr && panel->activeInHierarchy();
    }
    std::string Text(engine::SceneObject& o) { return o.GetComponent<uikit::Label>()->text; }
    engine::SceneObject& EnergyBar() {
        return *widgets().MainMenu->FindChild("TopBar")->FindChild("EnergyBar");
    }
    // Dies at once and waits for the end-of-run panel.
    void DieAndWaitForTheEnd() {
        ASSERT_TRUE(RunUntil(
            [&] {
                return e().Find<player::Player>() && e().Find<player::Player>()->CanHandleInput();
            },
            400));
        e().Find<player::Player>()->onDie();
        ASSERT_TRUE(RunUntil([&] { return Open(widgets().EndGame); }, 400));
        Frames(30);
    }
};

TEST_F(EconomyJourney, RunsAndRestartsCostNoEnergy) {
    ReturningPlayer([](progress::MainManager&) {});
    ASSERT_EQ(state()->energy, 20);
    Frames(60);
    EXPECT_EQ(Text(*EnergyBar().FindChild("TMP")), "20/20");
    EXPECT_FALSE(EnergyBar().FindChild("Timer")->activeSelf()) << "full: no countdown";
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().PlayButton); }, 120));
    Frames(30);
    Tap(Child(widgets().PlayButton, nullptr, "Button"));
    ASSERT_TRUE(RunUntilScene("Game"));
    for (int run = 0; run < 3; ++run) {
        DieAndWaitForTheEnd();
        Tap(Child(widgets().EndGame, "Card", "Restart"));
        ASSERT_TRUE(
            RunUntil([&] { return !e().scenes().loading() && !Open(widgets().EndGame); }, 300));
        EXPECT_EQ(state()->energy, 20) << "after restart " << run + 1;
    }
    ASSERT_TRUE(SavedRecord().has_value());
    EXPECT_EQ(SavedRecord()->energy, 20);
}

TEST_F(EconomyJourney, LowEnergyShowsItsClockAndTheShopRefillsIt) {
    ReturningPlayer([](progress::MainManager& m) {
        m.energy = 5;
        m.diamonds = 12;
    });
    state()->clock = [] { return kNow; };
    state()->lastEnergyTime = kNow;
    Frames(30);
    EXPECT_EQ(Text(*EnergyBar().FindChild("TMP")), "5/20");
    engine::SceneObject& timer = *EnergyBar().FindChild("Timer");
    EXPECT_TRUE(timer.activeSelf());
    EXPECT_THAT(Text(*timer.FindChild("TMP")), testing::MatchesRegex("(4:5|5:0)[0-9]"));

    Tap(EnergyBar());
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyEnergy); }, 60));
    Frames(30);
    Tap(Child(widgets().BuyEnergy, "Card", "Refill"));
    EXPECT_EQ(state()->energy, 20);
    EXPECT_EQ(state()->diamonds, 12 - 5);
    ASSERT_TRUE(SavedRecord().has_value());
    EXPECT_EQ(SavedRecord()->diamonds, 7) << "the refill is saved at once";
    EXPECT_EQ(SavedRecord()->energy, 20);
    EXPECT_TRUE(Open(widgets().BuyEnergy)) << "the shop stays open";
    Tap(*widgets().BuyEnergy->FindChild("Card")->FindChild("Close"));
    ASSERT_TRUE(RunUntil([&] { return !Open(widgets().BuyEnergy); }, 120));
    EXPECT_EQ(scene(), "MainMenu");
}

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
    std::int32_t now = kNow;
    state()->clock = [&now] { return now; };
    state()->lastEnergyTime = kNow;
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().PlayButton); }, 120));
    Frames(30);
    Tap(Child(widgets().PlayButton, nullptr, "Button"));
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().BuyEnergy); }, 60));
    Frames(120);
    EXPECT_EQ(scene(), "MainMenu") << "no run without energy";
    // Five minutes pass with the game open.
    now += 300;
    ASSERT_TRUE(RunUntil([&] { return state()->energy == 1; }, 60 * 301));
    EXPECT_EQ(state()->lastEnergyTime, kNow + 300);
    EXPECT_EQ(SavedRecord()->energy, 1);
    // Closed for an hour: the next start catches up 12 steps.
    now += 3600;
    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    state()->clock = [&now] { return now; };
    Frames(2);
    EXPECT_GE(state()->energy, 13);
}

}  // namespace
