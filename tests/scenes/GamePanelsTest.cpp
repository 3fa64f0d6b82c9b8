/*
 * Loads each scene by name, with the testbed among them, and checks the panels built from the
 * panel files. ScenePanels keeps what it could not find or bind in problems(), and PanelLibrary
 * lists the files; the tests hold one against the other, so neither a broken panel nor an unused
 * file passes. The watch window runs an engine of its own and is checked separately.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/ReplayControls.h"
#include "content/ReplayPlayback.h"
#include "content/ScenePanels.h"
#include "content/Testbed.h"
#include "host/engine/Log.h"
#include "tests/scenes/SceneFixture.h"
#include "tests/support/ReplayRecording.h"
#include "ui/WidgetManager.h"

namespace {

class GamePanels : public scenetest::SceneFixture {};

// Every scene's panels come from their files with every element the code asks for and every
// operation the buttons name: a renamed element or a mistyped action fails here.
TEST_F(GamePanels, EverySceneFindsItsElementsAndBindsEveryButton) {
    // The testbed has to be registered before the loop can load it by name.
    content::RegisterTestbedScene(e());
    for (const char* scene : {"Loading", "MainMenu", "Game", "Testbed"}) {
        // A fresh capture for each scene, opened before the load, ties a logged message to the
        // scene that caused it.
        engine::LogCapture log;
        ASSERT_TRUE(e().scenes().LoadNow(scene)) << scene;
        Frames(2);
        auto* panels = e().Find<content::panels::ScenePanels>();
        ASSERT_NE(panels, nullptr) << scene;
        // The message calls front() only when the check fails, which is when the list has an
        // entry.
        EXPECT_TRUE(panels->problems().empty()) << scene << ": " << panels->problems().front();
        EXPECT_FALSE(log.Contains("panels:")) << scene << ": " << log.text();
    }
}

// Every panel file reads, and a scene or the watch window builds it.
TEST_F(GamePanels, EveryPanelFileReadsAndIsUsedByAScene) {
    const auto& library = content::panels::PanelLibrary::Game();
    EXPECT_EQ(library.look().error, "");
    std::set<std::string> used;
    content::RegisterTestbedScene(e());
    for (const char* scene : {"Loading", "MainMenu", "Game", "Testbed"}) {
        ASSERT_TRUE(e().scenes().LoadNow(scene));
        std::vector<content::panels::ScenePanels*> all;
        // Collects every ScenePanels in the scene, since a file counts as used if any one of them
        // has it.
        e().FindAll(all);
        for (const auto& file : library.Panels())
            for (const auto* panels : all)
                if (panels->HasPanel(file.stem)) used.insert(file.stem);
    }
    // The watch window builds its controls over a kept run, and finds all it asks for there.
    {
        replaytest::Covered covered;
        const std::vector<run::Replay> replays = replaytest::RecordAutoplay(1, 1, covered);
        ASSERT_FALSE(replays.empty());
        engine::LogCapture log;
        content::ReplayPlayer player(replays.back());
        ASSERT_TRUE(player.error().empty()) << player.error();
        content::ReplayControls controls(player);
        // One frame is run before the panels are looked up, in the controls' own engine and not
        // the fixture's.
        controls.Frame(1.0 / 60.0);
        auto* panels = controls.engine().Find<content::panels::ScenePanels>();
        ASSERT_NE(panels, nullptr);
        EXPECT_TRUE(panels->problems().empty()) << panels->problems().front();
        EXPECT_FALSE(log.Contains("panels:")) << log.text();
        for (const auto& file : library.Panels())
            if (panels->HasPanel(file.stem)) used.insert(file.stem);
    }
    for (const auto& file : library.Panels()) {
        EXPECT_EQ(file.error, "");
        EXPECT_TRUE(used.contains(file.stem)) << file.path << " is built by no scene";
    }
}

TEST_F(GamePanels, TheScreenManagerGetsThePanelsByName) {
    ASSERT_TRUE(e().scenes().LoadNow("Game"));
    auto& w = *e().Find<ui::WidgetManager>();
    for (const auto* panel : {&w.HUD, &w.PauseMenu, &w.EndGame, &w.RessurectPlayer, &w.Countdown,
                              &w.GoalBar, &w.AbilityStats, &w.StarsStats, &w.PopupWrapper,
                              &w.RateUs, &w.BuyEnergy, &w.Dialog, &w.LostInternet})
        EXPECT_TRUE(panel->alive());
    EXPECT_EQ(w.RateUs->parent(), w.PopupWrapper.Get()) << "inside the shared frame";
}

}  // namespace
