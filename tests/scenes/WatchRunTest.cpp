#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "content/ReplayPlayback.h"
#include "host/engine/Engine.h"
#include "host/storage/DataFolder.h"
#include "player/Player.h"
#include "run/GameFlowManager.h"
#include "run/ReplayShelf.h"
#include "run/RunRecorder.h"
#include "tests/scenes/SceneFixture.h"
#include "ui/WidgetManager.h"

namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class WatchRun : public scenetest::SceneFixture {
  protected:
    void TearDown() override {
        content::InstalledReplayViewer() = {};
        SceneFixture::TearDown();
    }
    // A returning player's run, hopped by keys until it ends on the end-of-run screen.
    void EndARun() {
        ReturningPlayer([](progress::MainManager& m) { m.bestScore = 0; });
        ASSERT_NO_FATAL_FAILURE(PlayARunFromTheMenu());
    }
    void PlayARunFromTheMenu() {
        ASSERT_TRUE(RunUntil([&] { return Open(widgets().PlayButton); }, 120));
        Frames(30);
        Tap(Child(widgets().PlayButton, nullptr, "Button"));
        ASSERT_TRUE(RunUntilScene("Game"));
        auto hero = [&] { return e().Find<player::Player>(); };
        ASSERT_TRUE(RunUntil([&] { return hero() && hero()->CanHandleInput(); }, 600));
        auto& flow = *e().Find<run::GameFlowManager>();
        // Only the player's keys: a replay holds input, not calls made from outside.
        for (int i = 0; i < 400 && !Open(widgets().EndGame); ++i) {
            Press(i % 3 == 2 ? engine::Key::A : engine::Key::W);
            Frames(20);
        }
        ASSERT_TRUE(RunUntil([&] { return Open(widgets().EndGame); }, 3000));
        Frames(30);
        score_ = flow.score;
    }
    static bool Open(const ui::WidgetManager::Panel& panel) {
        const engine::SceneObject* o = panel.Get();
        return o != nullptr && o->activeInHierarchy();
    }
    engine::SceneObject& Watch() { return Child(widgets().EndGame, "Card", "Watch"); }
    int score_ = 0;
};

}  // namespace

// Watch hands the run that just ended to the viewer; the end-of-run screen stays, the save is
// as it was, and the run handed over plays again to the same score.
TEST_F(WatchRun, WatchPlaysTheRunThatJustEndedAndComesBack) {
    std::optional<run::Replay> watched;
    content::InstalledReplayViewer() = [&](const run::Replay& r) { watched = r; };
    ASSERT_NO_FATAL_FAILURE(EndARun());
    ASSERT_GT(score_, 0);
    ASSERT_TRUE(Watch().activeInHierarchy());
    const std::filesystem::path save = storage::DataFolder() / "data.fr";
    const std::string before = FileText(save);
    ASSERT_FALSE(before.empty());

    Tap(Watch());
    Frames(30);
    ASSERT_TRUE(watched.has_value());
    EXPECT_EQ(watched->score, score_);
    EXPECT_TRUE(Open(widgets().EndGame));
    EXPECT_EQ(scene(), "Game");
    EXPECT_EQ(FileText(save), before);

    // Played on its own engine, once this game is gone (the events are one set for all).
    engine_.reset();
    const content::PlaybackResult p = content::PlayReplay(*watched);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_TRUE(p.ended);
    EXPECT_EQ(p.score, score_);
    EXPECT_EQ(p.frames, watched->frames);
    EXPECT_EQ(FileText(save), before);
    NewEngine();
}

// Where no run can be shown (no viewer), no Watch is offered.
TEST_F(WatchRun, NoWatchWhereNoRunCanBeShown) {
    ASSERT_NO_FATAL_FAILURE(EndARun());
    EXPECT_FALSE(Watch().activeInHierarchy());
}

// "Best run" is offered in the menu only when a best run is kept and a run can be shown; then
// it hands over the kept run.
TEST_F(WatchRun, BestRunIsOfferedOnlyWhenThereIsOneToShow) {
    std::optional<run::Replay> watched;
    auto menu = [&](bool viewer) {
        content::InstalledReplayViewer() = {};
        if (viewer) content::InstalledReplayViewer() = [&](const run::Replay& r) { watched = r; };
        NewEngine();
        Start();
        EXPECT_TRUE(RunUntilScene("MainMenu"));
        Frames(30);
        return Child(widgets().MainMenu, nullptr, "BestRun").activeInHierarchy();
    };
    ReturningPlayer([](progress::MainManager& m) { m.bestScore = 0; });
    ASSERT_FALSE(run::ReplayShelf::Find(run::ReplayShelf::kBest).has_value());
    EXPECT_FALSE(menu(false)) << "nothing kept, no viewer";
    EXPECT_FALSE(menu(true)) << "nothing kept";

    ASSERT_NO_FATAL_FAILURE(PlayARunFromTheMenu());
    ASSERT_TRUE(run::ReplayShelf::Find(run::ReplayShelf::kBest).has_value());
    EXPECT_FALSE(menu(false)) << "no viewer";
    ASSERT_TRUE(menu(true));
    Tap(Child(widgets().MainMenu, nullptr, "BestRun"));
    ASSERT_TRUE(watched.has_value());
    EXPECT_EQ(watched->score, score_);
    EXPECT_EQ(scene(), "MainMenu");
}
