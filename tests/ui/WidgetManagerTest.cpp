/*
 * Checks that each switch of the screen manager sets the active flag of its own panel and plays
 * the popup sound where expected, with the plays counted in a headless output. Two tables drive
 * most of it: one for setters that take the wanted state, one for toggles that flip it. Each row
 * pairs a function that picks the panel with one that calls the switch, so one test body serves a
 * whole table. The last test empties a panel handle and looks for the log line.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "host/audio/AudioSystem.h"
#include "host/audio/HeadlessAudio.h"
#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "ui/AudioManager.h"
#include "ui/WidgetManager.h"

namespace {

using ui::WidgetManager;

// Only the fact that it was played is checked, so a short constant signal is enough.
audio::ClipPtr PopupClip() {
    auto clip = std::make_shared<audio::Clip>();
    clip->name = "popup";
    clip->samples.assign(441, 0.1f);
    return clip;
}

// A scene's screen manager with every panel it switches, each a child of a "Canvas" object,
// and the sounds with "Popup" among them.
class WidgetManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audio::InstallSystem(std::make_unique<audio::AudioSystem>(out));
        // Set explicitly, so the popup counts do not hang on the default of the sound setting.
        e.CreateObject("MainManager").AddComponent<progress::MainManager>().isSoundOn = true;
        engine::SceneObject& sounds = e.CreateObject("AudioManager");
        // Kept off until the list is filled, so whatever the component does on becoming active
        // already finds "Popup" there.
        sounds.SetActive(false);
        auto& audio = sounds.AddComponent<ui::AudioManager>();
        audio.sounds.push_back({"Popup", PopupClip(), 1.f, 1.f, {}});
        sounds.SetActive(true);

        canvas = &e.CreateObject("Canvas");
        widgets = &e.CreateObject("Screens").AddComponent<WidgetManager>();
        for (WidgetManager::Panel* p :
             {&widgets->MainMenu, &widgets->PauseMenu, &widgets->EndGame, &widgets->RessurectPlayer,
              &widgets->SkinsShop, &widgets->Dialog, &widgets->LoadingScreen, &widgets->Intro,
              &widgets->Countdown, &widgets->Tutorial, &widgets->LostInternet,
              &widgets->DailyCompleted, &widgets->DailyFailed}) {
            // The panels all have the same name, so tests reach them through the manager's
            // handles. The common parent lets one call hide them all without touching their own
            // flags.
            engine::SceneObject& panel = e.CreateObject("Panel", canvas);
            panel.SetActive(false);
            *p = &panel;
        }
    }
    void TearDown() override { audio::InstallSystem(nullptr); }
    // Counts every play since the test began. "Popup" is the only sound registered, so no filter
    // by name is needed.
    int Popups() const { return static_cast<int>(out->History().size()); }

    // Shared with the audio system, which plays into it while the fixture keeps its own hold to
    // read the history.
    std::shared_ptr<audio::HeadlessAudio> out = std::make_shared<audio::HeadlessAudio>();
    engine::Engine e;
    engine::SceneObject* canvas = nullptr;
    WidgetManager* widgets = nullptr;
};

using PanelOf = WidgetManager::Panel& (*)(WidgetManager&);

// Plain function pointers are enough because the lambdas in the table capture nothing. The popup
// flag says whether each call to the setter plays the sound.
struct DirectCase {
    const char* label;
    PanelOf panel;
    void (*set)(WidgetManager&, bool);
    bool popup;
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DirectCase& c, std::ostream* os) {
    *os << c.label;
}

class DirectPanelTest : public WidgetManagerTest,
                        public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectPanelTest, SetsTheActiveFlagAndPlaysPopupWhereItShould) {
    const DirectCase& c = GetParam();
    engine::SceneObject& panel = *c.panel(*widgets).Get();
    c.set(*widgets, true);
    EXPECT_TRUE(panel.activeSelf());
    c.set(*widgets, true);
    EXPECT_TRUE(panel.activeSelf()) << "a set, not a flip";
    c.set(*widgets, false);
    EXPECT_FALSE(panel.activeSelf());
    // The sound goes with the call, not with a change of state: true, true, false gives 3 although
    // the second call changes nothing.
    EXPECT_EQ(Popups(), c.popup ? 3 : 0);
}

// The lambdas spell out a reference return type so that they hand back the manager's own handle. A
// new row also needs its panel in the list in SetUp, or the test dereferences an empty handle.
// Labels become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Panels, DirectPanelTest,
    ::testing::Values(
        DirectCase{"MainMenu", [](WidgetManager& w) -> WidgetManager::Panel& { return w.MainMenu; },
                   [](WidgetManager& w, bool v) { w.SetMainMenu(v); }, false},
        DirectCase{"SkinsShop",
                   [](WidgetManager& w) -> WidgetManager::Panel& { return w.SkinsShop; },
                   [](WidgetManager& w, bool v) { w.SetSkinsShop(v); }, false},
        DirectCase{"Dialog", [](WidgetManager& w) -> WidgetManager::Panel& { return w.Dialog; },
                   [](WidgetManager& w, bool v) { w.SetDialog(v); }, false},
        DirectCase{"LoadingScreen",
                   [](WidgetManager& w) -> WidgetManager::Panel& { return w.LoadingScreen; },
                   [](WidgetManager& w, bool v) { w.SetLoadingScreen(v); }, false},
        DirectCase{"Intro", [](WidgetManager& w) -> WidgetManager::Panel& { return w.Intro; },
                   [](WidgetManager& w, bool v) { w.SetIntro(v); }, false},
        DirectCase{"Countdown",
                   [](WidgetManager& w) -> WidgetManager::Panel& { return w.Countdown; },
                   [](WidgetManager& w, bool v) { w.SetCountdown(v); }, false},
        DirectCase{"Tutorial", [](WidgetManager& w) -> WidgetManager::Panel& { return w.Tutorial; },
                   [](WidgetManager& w, bool v) { w.SetTutorial(v); }, false},
        DirectCase{"LostInternet",
                   [](WidgetManager& w) -> WidgetManager::Panel& { return w.LostInternet; },
                   [](WidgetManager& w, bool v) { w.SetLostInternet(v); }, true},
        DirectCase{"DailyCompleted",
                   [](WidgetManager& w) -> WidgetManager::Panel& { return w.DailyCompleted; },
                   [](WidgetManager& w, bool v) { w.SetDailyCompleted(v); }, true},
        DirectCase{"DailyFailed",
                   [](WidgetManager& w) -> WidgetManager::Panel& { return w.DailyFailed; },
                   [](WidgetManager& w, bool v) { w.SetDailyFailed(v); }, true}),
    [](const auto& info) { return std::string(info.param.label); });

// Has no popup flag, since every toggle in the table is expected to play the sound.
struct ToggleCase {
    const char* label;
    PanelOf panel;
    void (*toggle)(WidgetManager&);
};
// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.label;
}

class TogglePanelTest : public WidgetManagerTest,
                        public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(TogglePanelTest, FlipsItsOwnFlagEvenUnderAnInactiveParentAndPlaysPopupBothWays) {
    const ToggleCase& c = GetParam();
    engine::SceneObject& panel = *c.panel(*widgets).Get();
    // Makes the own flag and the effective one differ. A toggle that read activeInHierarchy would
    // see false both times and switch the panel on twice, failing the second check.
    canvas->SetActive(false);
    c.toggle(*widgets);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(panel.activeInHierarchy());
    c.toggle(*widgets);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(Popups(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, TogglePanelTest,
    ::testing::Values(
        ToggleCase{"EndGame", [](WidgetManager& w) -> WidgetManager::Panel& { return w.EndGame; },
                   [](WidgetManager& w) { w.ToggleEndGame(); }},
        ToggleCase{"PauseMenu",
                   [](WidgetManager& w) -> WidgetManager::Panel& { return w.PauseMenu; },
                   [](WidgetManager& w) { w.TogglePauseMenu(); }},
        ToggleCase{"RessurectPlayer",
                   [](WidgetManager& w) -> WidgetManager::Panel& { return w.RessurectPlayer; },
                   [](WidgetManager& w) { w.ToggleRessurectPlayer(); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(WidgetManagerTest, AMissingPanelIsLoggedAndNothingElseHappens) {
    // Empties only the manager's handle; the panel object itself stays under the canvas.
    widgets->EndGame.Reset();
    engine::LogCapture log;
    widgets->ToggleEndGame();
    EXPECT_TRUE(log.Contains("EndGame"));
    EXPECT_EQ(Popups(), 1) << "the sound still plays: the content is at fault, not the caller";
}

}  // namespace
