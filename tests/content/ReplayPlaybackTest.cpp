#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/GameScenes.h"
#include "content/ReplayPlayback.h"
#include "core/Assists.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/platform/AdService.h"
#include "host/platform/AnalyticsSink.h"
#include "host/platform/CloudStore.h"
#include "host/platform/HeadlessRunner.h"
#include "host/storage/DataFolder.h"
#include "host/text/Localization.h"
#include "progress/MainManager.h"
#include "run/AutoplayBot.h"
#include "run/GameFlowManager.h"
#include "run/ReplayShelf.h"
#include "run/RunRecorder.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/ReplayRecording.h"
#include "ui/LanguageSetting.h"

namespace {

std::string ReplayFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReplayPlayback : public testing::Test {
  protected:
    void SetUp() override {
        previous_ = storage::SetDataFolderOverride(folder_.path());
        run::Identity() = {"test", 42};
    }
    void TearDown() override {
        storage::SetDataFolderOverride(previous_);
        run::Identity() = {};
        core::UseAssists({});
    }
    testing_support::TempFolder folder_;
    std::optional<std::filesystem::path> previous_;
};

}  // namespace

// The bot's runs over several seeds, from a fresh start (the tutorial's run among them) on,
// with resurrections for stars and by ad, traps and rescued animals: each, played again from
// its replay alone, ends on the same frame with the same score and the same scene.
TEST_F(ReplayPlayback, FiftyAutoplayRunsPlayAgainExactly) {
    replaytest::Covered covered;
    size_t played = 0;
    for (uint64_t seed : {1, 2, 3, 4, 5}) {
        const std::vector<run::Replay> replays = replaytest::RecordAutoplay(seed, 10, covered);
        ASSERT_FALSE(covered.faults) << "seed " << seed;
        ASSERT_GE(replays.size(), 10u) << "seed " << seed;
        for (size_t i = 0; i < replays.size(); ++i) {
            const run::Replay& r = replays[i];
            // Through the file's bytes, as a kept run is played.
            const run::ReplayRead read =
                run::ReplayFile::Decode(run::ReplayFile::Encode(r), "test", 42);
            ASSERT_EQ(read.status, run::ReplayStatus::Ok) << read.error;
            const content::PlaybackResult p = content::PlayReplay(read.replay);
            ASSERT_TRUE(p.error.empty()) << p.error;
            EXPECT_TRUE(p.ended) << "seed " << seed << ", run " << i;
            EXPECT_EQ(p.score, r.score) << "seed " << seed << ", run " << i;
            EXPECT_EQ(p.frames, r.frames) << "seed " << seed << ", run " << i;
            EXPECT_EQ(p.fingerprint, r.fingerprint) << "seed " << seed << ", run " << i;
            ++played;
        }
    }
    EXPECT_GE(played, 50u);
    EXPECT_GT(covered.starsSpent, 0u) << "no resurrection for stars";
    EXPECT_GT(covered.resurrections, covered.starsSpent > 0 ? 1u : 0u);
    EXPECT_GT(covered.traps, 0u);
    EXPECT_GT(covered.animals, 0u);
}

// Watching a replay leaves the save, the analytics and the kept runs as they were; watched by
// a player it adds the one event that says so, and nothing of the run's own.
TEST_F(ReplayPlayback, TheSaveAndTheAnalyticsAreUntouched) {
    replaytest::Covered covered;
    platform::AnalyticsSink::Shared().SetFolder(folder_.path());
    const std::vector<run::Replay> replays = replaytest::RecordAutoplay(7, 2, covered);
    platform::AnalyticsSink::Shared().Flush();
    ASSERT_FALSE(covered.faults);
    ASSERT_FALSE(replays.empty());
    const auto save = folder_ / "data.fr";
    const auto events = folder_ / platform::AnalyticsSink::kFileName;
    const std::string saveBefore = ReplayFileText(save), eventsBefore = ReplayFileText(events);
    ASSERT_FALSE(saveBefore.empty());
    ASSERT_NE(eventsBefore.find("end_game"), std::string::npos);
    std::vector<std::string> kept;
    for (const auto& entry : run::ReplayShelf::List()) kept.push_back(ReplayFileText(entry.path));
    ASSERT_FALSE(kept.empty());

    const run::Replay& best = replays.back();
    content::PlaybackResult p = content::PlayReplay(best);
    ASSERT_TRUE(p.ended) << p.error;
    platform::AnalyticsSink::Shared().Flush();
    EXPECT_EQ(ReplayFileText(save), saveBefore);
    EXPECT_EQ(ReplayFileText(events), eventsBefore);
    std::vector<std::string> keptAfter;
    for (const auto& entry : run::ReplayShelf::List())
        keptAfter.push_back(ReplayFileText(entry.path));
    EXPECT_EQ(keptAfter, kept);

    p = content::PlayReplay(best, /*watched=*/true);
    platform::AnalyticsSink::Shared().Flush();
    EXPECT_EQ(ReplayFileText(save), saveBefore);
    const std::string eventsAfter = ReplayFileText(events);
    ASSERT_EQ(eventsAfter.rfind(eventsBefore, 0), 0u);
    const std::string added = eventsAfter.substr(eventsBefore.size());
    EXPECT_NE(added.find(R"("event":"replay_watched","parameters":{"score":")" +
                         std::to_string(best.score) + "\"}"),
              std::string::npos)
        << added;
    EXPECT_EQ(std::count(added.begin(), added.end(), '\n'), 1) << added;
    platform::AnalyticsSink::Shared().SetFolder(std::nullopt);
}

// The watcher's controls: a paused run stands still, double speed plays two frames a tick,
// and however it was paused, sped up or skipped, it ends where the run did.
TEST_F(ReplayPlayback, PausedFastOrSkippedItEndsAsTheRunDid) {
    replaytest::Covered covered;
    const std::vector<run::Replay> replays = replaytest::RecordAutoplay(3, 1, covered);
    ASSERT_FALSE(replays.empty());
    const run::Replay& r = replays.back();
    ASSERT_GT(r.frames, 40u);

    struct Step {
        bool paused, fast;
        int ticks;
        uint64_t framesAfter;
    };
    const Step steps[] = {
        {false, false, 10, 10}, {true, false, 10, 10}, {true, true, 5, 10},
        {false, true, 10, 30},  {false, false, 3, 33},
    };
    content::ReplayPlayer player(r, /*watched=*/true);
    ASSERT_TRUE(player.error().empty()) << player.error();
    for (const Step& step : steps) {
        player.SetPaused(step.paused);
        player.SetDoubleSpeed(step.fast);
        for (int i = 0; i < step.ticks; ++i) player.Tick();
        EXPECT_EQ(player.frame(), step.framesAfter)
            << "paused " << step.paused << ", fast " << step.fast;
        EXPECT_FALSE(player.done());
    }
    player.SkipToEnd();
    EXPECT_TRUE(player.done());
    const content::PlaybackResult p = player.Result();
    EXPECT_TRUE(p.ended);
    EXPECT_EQ(p.score, r.score);
    EXPECT_EQ(p.frames, r.frames);
    EXPECT_EQ(p.fingerprint, r.fingerprint);
    // Done, a tick plays nothing more.
    const uint64_t end = player.frame();
    player.Tick();
    EXPECT_EQ(player.frame(), end);
}

// A run played with the assists on and in German, watched by someone with none and another
// language: while it plays the run's choices are in force, its texts are there in German
// before its first frame, and it ends as the run did; the watcher's choices come back.
TEST_F(ReplayPlayback, TheRunsOwnChoicesPlayIt) {
    const core::Assists assisted{.reducedMotion = true, .tapToHop = true, .speedPercent = 70};
    ASSERT_TRUE(ui::SaveAssists(assisted));
    ASSERT_TRUE(ui::SaveLanguage("de"));
    replaytest::Covered covered;
    const std::vector<run::Replay> replays = replaytest::RecordAutoplay(4, 1, covered);
    ASSERT_FALSE(replays.empty());
    const run::Replay& r = replays.back();
    EXPECT_EQ(r.speedPercent, 70);
    EXPECT_TRUE(r.reducedMotion);
    EXPECT_TRUE(r.tapToHop);
    EXPECT_EQ(r.locale, "de");

    core::UseAssists({});
    const platform::AdService* watchersAds = &platform::Ads();
    {
        content::ReplayPlayer player(r);
        ASSERT_TRUE(player.error().empty()) << player.error();
        EXPECT_EQ(core::CurrentAssists(), assisted);
        const auto* texts = player.engine().Find<text::Localization>();
        ASSERT_NE(texts, nullptr);
        EXPECT_TRUE(texts->isReady()) << "before the first frame";
        ASSERT_NE(texts->selectedLocale(), nullptr);
        EXPECT_EQ(texts->selectedLocale()->code, "de");
        player.SkipToEnd();
        const content::PlaybackResult p = player.Result();
        EXPECT_TRUE(p.ended);
        EXPECT_EQ(p.score, r.score);
        EXPECT_EQ(p.frames, r.frames);
        EXPECT_EQ(p.fingerprint, r.fingerprint);
        EXPECT_EQ(player.engine().Find<run::GameFlowManager>()->speedPercent, 70);
    }
    EXPECT_EQ(core::CurrentAssists(), core::Assists{});
    EXPECT_EQ(&platform::Ads(), watchersAds);
}
