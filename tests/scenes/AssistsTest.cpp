/*
 * Checks that reduced motion, tap to hop, game speed and text size take effect in the real scenes
 * and that the choice is kept for the next start. The tests set them in three ways: by tapping the
 * rows of the settings panel, by ui::SaveAssists before Start, which reads the file it wrote, or
 * by core::UseAssists, which changes the current values but not the file. From there they play
 * through the menu and a run, and read labels, the time scale, transforms or the camera's width.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "core/Assists.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "host/text/LocalizationBinding.h"
#include "host/uikit/Label.h"
#include "host/uikit/TextMeasure.h"
#include "player/CameraViewportHandler.h"
#include "player/CameraZoom.h"
#include "spawn/SpawnManager.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/LanguageSetting.h"
#include "ui/MenuScenery.h"
#include "ui/WidgetManager.h"

namespace {

// The assists on the real scenes, set as a player sets them.
class Assists : public scenetest::SceneFixture {
  protected:
    // The current assists do not belong to an engine, so without this reset a slower speed or tap
    // to hop would carry over into the next test.
    void TearDown() override {
        core::UseAssists({});
        SceneFixture::TearDown();
    }
    void OpenSettings() {
        widgets().SetSettings(true);
        Frames(40);
        ASSERT_TRUE(widgets().SettingsMenu->activeInHierarchy());
    }
    // The result is dereferenced unchecked, so the name has to be a row that exists under Card.
    engine::SceneObject& Row(const char* name) {
        return *widgets().SettingsMenu->FindChild("Card")->FindChild(name);
    }
    std::string Caption(const char* row) {
        return Row(row).FindChild("Caption")->GetComponent<uikit::Label>()->text;
    }
    // Gives an empty string when the file is missing, so a search in it fails as a plain
    // expectation.
    std::string SettingsFile() {
        std::ifstream in(folder_ / "data" / "settings.json");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // False, not a crash, while the panel does not exist yet, which lets RunUntil poll it during a
    // scene load.
    bool Open(const ui::WidgetManager::Panel& panel) {
        return panel.Get() != nullptr && panel->activeInHierarchy();
    }
};

struct AssistRowCase {
    const char* row;
    int taps;
    core::Assists expected;
    const char* caption;
};

class AssistSettingsRow : public Assists, public ::testing::WithParamInterface<AssistRowCase> {};

// Checks the same state twice, after the taps and after a restart. Taps count from the defaults,
// so a case's expected value depends on the number of taps alone.
TEST_P(AssistSettingsRow, SaysWhereItStandsAndIsThereAtTheNextStart) {
    const AssistRowCase& c = GetParam();
    ReturningPlayer([](progress::MainManager&) {});
    OpenSettings();
    for (int i = 0; i < c.taps; ++i) Tap(Row(c.row));
    Frames(2);
    EXPECT_EQ(core::CurrentAssists(), c.expected);
    EXPECT_EQ(Caption(c.row), c.caption);
    // The file names the game speed even when another row was tapped, so a change writes more than
    // the row it came from.
    EXPECT_NE(SettingsFile().find("\"gameSpeed\""), std::string::npos) << SettingsFile();

    // Back to the defaults before the restart, so the expected values can then come only from the
    // file.
    core::UseAssists({});
    NewEngine();
    Start();
    ASSERT_TRUE(RunUntilScene("MainMenu"));
    EXPECT_EQ(core::CurrentAssists(), c.expected);
    EXPECT_FLOAT_EQ(uikit::TextScale(), c.expected.TextScale()) << "the labels follow";
    OpenSettings();
    EXPECT_EQ(Caption(c.row), c.caption);
}

// The third tap on a stepped row wraps round: speed goes 100, 85, 70, 100 and text size 100, 125,
// 150, 100. The two-tap case does the same for an on/off row. Row and taps together make each test
// name unique, as in GameSpeed3.
INSTANTIATE_TEST_SUITE_P(
    Rows, AssistSettingsRow,
    ::testing::Values(
        AssistRowCase{"ReducedMotion", 1, {.reducedMotion = true}, "Reduced motion: on"},
        AssistRowCase{"ReducedMotion", 2, {}, "Reduced motion: off"},
        AssistRowCase{"TapToHop", 1, {.tapToHop = true}, "Tap to hop: on"},
        AssistRowCase{"GameSpeed", 1, {.speedPercent = 85}, "Game speed: 85 %"},
        AssistRowCase{"GameSpeed", 2, {.speedPercent = 70}, "Game speed: 70 %"},
        AssistRowCase{"GameSpeed", 3, {}, "Game speed: 100 %"},
        AssistRowCase{"TextSize", 1, {.textSizePercent = 125}, "Text size: 125 %"},
        AssistRowCase{"TextSize", 2, {.textSizePercent = 150}, "Text size: 150 %"},
        AssistRowCase{"TextSize", 3, {}, "Text size: 100 %"}),
    [](const auto& info) { return std::string(info.param.row) + std::to_string(info.param.taps); });

// A new player who hops by taps learns the hops by taps: each lesson is answered by a tap on
// its side of the screen.
TEST_F(Assists, TheFirstRunsLessonsAreAnsweredByTaps) {
    // Saved before Start, because the lessons are already part of the first run and the choice has
    // to be known by then.
    ASSERT_TRUE(ui::SaveAssists({.tapToHop = true}));
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    const engine::Vec2 sides[] = {{540, 1350}, {80, 900}, {1000, 900}};  // up, left, right
    for (const engine::Vec2 at : sides) {
        ASSERT_TRUE(RunUntil([&] { return Lesson() != nullptr; }, 400));
        auto* flow = e().Find<run::GameFlowManager>();
        const int before = flow->score;
        // A tap that brings no point within 120 frames is tried once more. The loop stops as soon
        // as the score moves, so the second try cannot answer the next lesson, and the assertion
        // after it decides whether the lesson was passed.
        for (int tries = 0; tries < 2 && flow->score == before; ++tries) {
            e().input().PointerDown(at);
            Frames(1);
            e().input().PointerUp(at);
            Frames(1);
            RunUntil([&] { return flow->score == before + 1; }, 120);
        }
        ASSERT_EQ(flow->score, before + 1) << at.x << "," << at.y;
        // Input has to be open again first, or the next tap could fall into the end of this hop.
        ASSERT_TRUE(RunUntil([&] { return e().Find<player::Player>()->CanHandleInput(); }, 240));
    }
    EXPECT_TRUE(state()->tutorialCompleted);
}

struct SwipeCount {
    int swipes = 0;
    void OnSwipe(core::SwipeEvent&) { ++swipes; }
};

// The menu has no character: a side tap there moves nothing (its camera hears swipes).
TEST_F(Assists, ASideTapInTheMenuIsNoSwipe) {
    ReturningPlayer([](progress::MainManager&) {});
    core::UseAssists({.tapToHop = true});
    SwipeCount count;
    core::EventManager::AddListener(&count, &SwipeCount::OnSwipe);
    // The same two points that answer the right and left lessons in a run, so a count of zero is
    // due to the menu and not to where the tap lands.
    for (const engine::Vec2 at : {engine::Vec2{1000, 900}, engine::Vec2{80, 900}}) {
        e().input().PointerDown(at);
        Frames(1);
        e().input().PointerUp(at);
        Frames(2);
    }
    // The bus holds the address of a local object, so the listener has to go before count does.
    core::EventManager::RemoveListener(&count, &SwipeCount::OnSwipe);
    EXPECT_EQ(count.swipes, 0);
    EXPECT_EQ(scene(), "MainMenu");
}

class SpeedAssist : public Assists, public ::testing::WithParamInterface<int> {};

// Played slower, a run says so at its end; the menus run at the normal speed.
TEST_P(SpeedAssist, TheEndOfRunSaysSoAndTheMenuRunsAtNormalSpeed) {
    const int speed = GetParam();
    // Starts the best score at 0, so that the one point scored below becomes the new best.
    ReturningPlayer([](progress::MainManager& m) { m.bestScore = 0; });
    core::UseAssists({.speedPercent = speed});
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().PlayButton); }, 120));
    Frames(30);
    Tap(Child(widgets().PlayButton, nullptr, "Button"));
    ASSERT_TRUE(RunUntilScene("Game"));
    // Looks the character up on every call, since it is absent until the run's scene has made it;
    // hence the null check in the wait.
    auto hero = [&] { return e().Find<player::Player>(); };
    ASSERT_TRUE(RunUntil([&] { return hero() && hero()->CanHandleInput(); }, 600));
    // The percentage becomes a factor: 85 gives 0.85.
    EXPECT_FLOAT_EQ(e().time().scale(), static_cast<float>(speed) / 100.f);
    auto& flow = *e().Find<run::GameFlowManager>();
    EXPECT_EQ(flow.speedPercent, speed);
    // Hazards are removed so that the hop scores its point instead of ending the run early.
    e().Find<spawn::SpawnManager>()->DestroySpawned();
    Press(engine::Key::W);
    ASSERT_TRUE(RunUntil([&] { return flow.score == 1 && hero()->CanHandleInput(); }, 600));
    // A score of 1 is too low for a resurrection offer, so the end panel comes without a choice in
    // between.
    hero()->onDie();
    ASSERT_TRUE(RunUntil([&] { return Open(widgets().EndGame); }, 600));
    Frames(30);
    engine::SceneObject& line = Child(widgets().EndGame, "Card", "TMPspeedAssist");
    // At 100 the line is there but hidden, so its text is compared only for the slower speeds.
    EXPECT_EQ(line.activeInHierarchy(), speed != 100);
    if (speed != 100) {
        EXPECT_EQ(line.GetComponent<uikit::Label>()->text,
                  "Played at " + std::to_string(speed) + " % speed");
    }
    // The best score counts it as any run.
    EXPECT_EQ(state()->bestScore, 1);

    Tap(Child(widgets().EndGame, "Card", "Home"));
    ASSERT_TRUE(RunUntilScene("MainMenu", 300));
    // The assist is still set to the slower speed here, so a scale of 1 shows that the menu does
    // not apply it.
    Frames(2);
    EXPECT_FLOAT_EQ(e().time().scale(), 1.f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedAssist, ::testing::Values(100, 85, 70));

class CalmMenu : public Assists, public ::testing::WithParamInterface<bool> {};

TEST_P(CalmMenu, TheSceneryStandsStillOnlyWhenAsked) {
    const bool calm = GetParam();
    ReturningPlayer([](progress::MainManager&) {});
    core::UseAssists({.reducedMotion = calm});
    auto* scenery = e().Find<ui::MenuScenery>();
    ASSERT_NE(scenery, nullptr);
    ASSERT_FALSE(scenery->plants.empty());
    ASSERT_FALSE(scenery->leaves.empty());
    // The largest departure over 120 frames is kept, because a swaying plant passes through its
    // rest position and a single look could catch it there.
    float turn = 0.f, swing = 0.f, swell = 0.f;
    const float fallFrom = scenery->leaves[0].leaf->localPosition.y;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        for (const auto& p : scenery->plants) {
            turn = std::max(turn, std::fabs(p.plant->localEulerAngles.z));
            swell = std::max(swell, std::fabs(p.plant->localScale.x - 1.f));
        }
        for (const auto& d : scenery->leaves) {
            swing = std::max(swing, std::fabs(d.leaf->localPosition.x - d.baseX));
            turn = std::max(turn, std::fabs(d.leaf->localEulerAngles.z));
        }
    }
    // Calm demands exactly zero, not merely little: no sway may be added at all. Falling is not
    // part of it, so the last check holds in both cases.
    if (calm) {
        EXPECT_EQ(turn, 0.f);
        EXPECT_EQ(swing, 0.f);
        EXPECT_EQ(swell, 0.f);
    } else {
        EXPECT_GT(turn, 1.f);
        EXPECT_GT(swing, 0.1f);
    }
    EXPECT_LT(scenery->leaves[0].leaf->localPosition.y, fallFrom) << "leaves still fall";
}

// The very first run opens close in and swings out; asked for calm (the choice read from the
// settings file at the start), it opens wide at once.
TEST_P(CalmMenu, TheFirstRunOpensWideAtOnceOnlyWhenAsked) {
    const bool calm = GetParam();
    ASSERT_TRUE(ui::SaveAssists({.reducedMotion = calm}));
    Start();
    ASSERT_TRUE(RunUntilScene("Game"));
    Frames(2);
    auto* handler = player::CameraViewportHandler::Instance.Get();
    ASSERT_NE(handler, nullptr);
    // Follows the narrowest view seen. Calm must never be narrower than kWideUnits, while the full
    // opening must be at some point; after the 240 frames both have to stand at kWideUnits.
    float least = handler->UnitsSize;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        least = std::min(least, handler->UnitsSize);
    }
    EXPECT_EQ(least == player::CameraZoom::kWideUnits, calm) << least;
    EXPECT_EQ(handler->UnitsSize, player::CameraZoom::kWideUnits);
}

INSTANTIATE_TEST_SUITE_P(Motion, CalmMenu, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Calm" : "Full"; });

}  // namespace
