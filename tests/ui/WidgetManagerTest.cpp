#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
        e.CreateObject("MainManager").AddComponent<progress::MainManager>().isSoundOn = true;
        engine::SceneObject& sounds = e.CreateObject("AudioManager");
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
            engine::SceneObject& panel = e.CreateObject("Panel", canvas);
            panel.SetActive(false);
            *p = &panel;
        }
    }
    void TearDown() override { audio::InstallSystem(nullptr); }
    int Popups() const { return static_cast<int>(out->History().size()); }

    std::shared_ptr<audio::HeadlessAudio> out = std::make_shared<audio::HeadlessAudio>();
    engine::Engine e;
    engine::SceneObject* canvas = nullptr;
    WidgetManager* widgets = nullptr;
};

struct DirectCase {
    const char* label;
    WidgetManager::Panel WidgetManager::*panel;
    void (WidgetManager::*set)(bool);
    bool popup;
};

class DirectPanelTest : public WidgetManagerTest,
                        public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectPanelTest, SetsTheActiveFlagAndPlaysPopupWhereItShould) {
    const DirectCase& c = GetParam();
    engine::SceneObject& panel = *(widgets->*c.panel).Get();
    (widgets->*c.set)(true);
    EXPECT_TRUE(panel.activeSelf());
    (widgets->*c.set)(true);
    EXPECT_TRUE(panel.activeSelf()) << "a set, not a flip";
    (widgets->*c.set)(false);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(Popups(), c.popup ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, DirectPanelTest,
    ::testing::Values(
        DirectCase{"MainMenu", &WidgetManager::MainMenu, &WidgetManager::SetMainMenu, false},
        DirectCase{"SkinsShop", &WidgetManager::SkinsShop, &WidgetManager::SetSkinsShop, false},
        DirectCase{"Dialog", &WidgetManager::Dialog, &WidgetManager::SetDialog, false},
        DirectCase{"LoadingScreen", &WidgetManager::LoadingScreen, &WidgetManager::SetLoadingScreen,
                   false},
        DirectCase{"Intro", &WidgetManager::Intro, &WidgetManager::SetIntro, false},
        DirectCase{"Countdown", &WidgetManager::Countdown, &WidgetManager::SetCountdown, false},
        DirectCase{"Tutorial", &WidgetManager::Tutorial, &WidgetManager::SetTutorial, false},
        DirectCase{"LostInternet", &WidgetManager::LostInternet, &WidgetManager::SetLostInternet,
                   true},
        DirectCase{"DailyCompleted", &WidgetManager::DailyCompleted,
                   &WidgetManager::SetDailyCompleted, true},
        DirectCase{"DailyFailed", &WidgetManager::DailyFailed, &WidgetManager::SetDailyFailed,
                   true}),
    [](const auto& info) { return std::string(info.param.label); });

struct ToggleCase {
    const char* label;
    WidgetManager::Panel WidgetManager::*panel;
    void (WidgetManager::*toggle)();
};

class TogglePanelTest : public WidgetManagerTest,
                        public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(TogglePanelTest, FlipsItsOwnFlagEvenUnderAnInactiveParentAndPlaysPopupBothWays) {
    const ToggleCase& c = GetParam();
    engine::SceneObject& panel = *(widgets->*c.panel).Get();
    canvas->SetActive(false);
    (widgets->*c.toggle)();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_FALSE(panel.activeInHierarchy());
    (widgets->*c.toggle)();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(Popups(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, TogglePanelTest,
    ::testing::Values(ToggleCase{"EndGame", &WidgetManager::EndGame, &WidgetManager::ToggleEndGame},
                      ToggleCase{"PauseMenu", &WidgetManager::PauseMenu,
                                 &WidgetManager::TogglePauseMenu},
                      ToggleCase{"RessurectPlayer", &WidgetManager::RessurectPlayer,
                                 &WidgetManager::ToggleRessurectPlayer}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(WidgetManagerTest, AMissingPanelIsLoggedAndNothingElseHappens) {
    widgets->EndGame.Reset();
    engine::LogCapture log;
    widgets->ToggleEndGame();
    EXPECT_TRUE(log.Contains("EndGame"));
    EXPECT_EQ(Popups(), 1) << "the sound still plays: the content is at fault, not the caller";
}

}  // namespace
