#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/engine/Engine.h"
#include "host/uikit/Label.h"
#include "run/Countdown.h"
#include "ui/WidgetManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A paused run's countdown panel, closed, under a screen manager: opened, it holds time itself
// (the pause menu's resume gives back the pause's hold as it opens the panel).
class CountdownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SceneObject& screens = e.CreateObject("Screens");
        widgets = &screens.AddComponent<ui::WidgetManager>();
        panel = &e.CreateObject("Countdown", &screens);
        panel->SetActive(false);
        label = &e.CreateObject("TMPcount", panel).AddComponent<uikit::Label>();
        countdown = &panel->AddComponent<run::Countdown>();
        countdown->TMPcount = label;
        widgets->Countdown = panel;
    }
    // What the label shows at each whole second after the panel opened, and when play resumed.
    std::vector<std::string> Watch(double seconds, double& resumedAt) {
        std::vector<std::string> shown;
        resumedAt = -1;
        const double start = e.time().realTime();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
            e.Frame(kFrame);
            if (resumedAt < 0 && e.time().scale() == 1.f) resumedAt = e.time().realTime() - start;
        }
        return shown;
    }

    engine::Engine e;
    ui::WidgetManager* widgets = nullptr;
    engine::SceneObject* panel = nullptr;
    uikit::Label* label = nullptr;
    run::Countdown* countdown = nullptr;
};

TEST_F(CountdownTest, ShowsThreeTwoOneInRealTimeWhilePausedThenResumes) {
    panel->SetActive(true);  // what the pause menu's resume does
    EXPECT_EQ(label->text, "3");
    double resumedAt = 0;
    EXPECT_EQ(e.time().scale(), 0.f);
    const auto shown = Watch(4.0, resumedAt);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_NEAR(resumedAt, 3.0, 4 * kFrame);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(e.time().scale(), 1.f);
}

TEST_F(CountdownTest, ACountOfZeroClosesAndResumesAtOnce) {
    countdown->count = 0;
    panel->SetActive(true);
    // No frame has run yet, so closing must happen inside SetActive itself.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(e.time().scale(), 1.f);
    EXPECT_EQ(label->text, "") << "nothing was shown";
}

TEST_F(CountdownTest, EachOpeningCountsFromTheTopAgain) {
    panel->SetActive(true);
    for (int i = 0; i < 80; ++i) e.Frame(kFrame);
    EXPECT_EQ(label->text, "2");
    // Closed half-way (the player left for the menu) and opened again later.
    panel->SetActive(false);
    EXPECT_EQ(e.time().scale(), 1.f) << "closed, it holds nothing";
    panel->SetActive(true);
    EXPECT_EQ(label->text, "3");
    double resumedAt = 0;
    Watch(3.5, resumedAt);
    EXPECT_NEAR(resumedAt, 3.0, 4 * kFrame);
}

// An ad card that came up during the count still holds time when the count ends.
TEST_F(CountdownTest, TheEndOfTheCountGivesBackOnlyItsOwnHold) {
    panel->SetActive(true);
    e.time().Hold("ad card");
    double resumedAt = 0;
    Watch(4.0, resumedAt);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_LT(resumedAt, 0.0) << "time ran under the card";
    e.time().Release("ad card");
    EXPECT_EQ(e.time().scale(), 1.f);
}

}  // namespace
