/*
 * Checks the analytics events as the lines that end up in the sink's file, first by calling the
 * event functions directly, then through real runs. The sink is shared by the whole process, so a
 * test points it at a scratch folder before anything is reported and detaches it afterwards. The
 * run tests also cover the start-up check, both when it fails and when it succeeds.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/engine/Log.h"
#include "host/platform/AnalyticsSink.h"
#include "services/Analytics.h"
#include "services/AnalyticsSetup.h"
#include "tests/storage/TempFolder.h"
#include "tests/support/RunFixture.h"

namespace {

using Sink = platform::AnalyticsSink;

// The process's sink pointed at a scratch folder, with a fixed clock.
class SharedSinkScope {
  public:
    SharedSinkScope() {
        // The same moment, in milliseconds, that Events() spells out in its stamp; change the two
        // together.
        Sink::Shared().SetClock([] { return std::int64_t{1798092000000}; });
        Sink::Shared().SetFolder(folder.path());
    }
    ~SharedSinkScope() {
        // This body runs before `folder` is destroyed, so the sink has let go of the directory by
        // the time it goes.
        Sink::Shared().SetFolder(std::nullopt);
        Sink::Shared().SetClock(nullptr);
    }
    // The events written so far, without the time.
    std::vector<std::string> Events() {
        Sink::Shared().Flush();
        std::ifstream in(folder / Sink::kFileName);
        std::vector<std::string> events;
        const std::string stamp = R"({"time":"2026-12-24T06:00:00.000Z",)";
        // The stamp includes the opening brace, so a stripped line starts at "event". A line with
        // another time is kept whole and then fails the comparison in plain view.
        for (std::string line; std::getline(in, line);)
            events.push_back(line.rfind(stamp, 0) == 0 ? line.substr(stamp.size()) : line);
        return events;
    }
    testing_support::TempFolder folder;
};

TEST(AnalyticsCatalogue, EveryEventWithItsNamesAndParametersInOrder) {
    SharedSinkScope sink;
    services::analytics::EndGame(12, 30);
    services::analytics::QuestCompleted(3, "5:07", "Collect 50 stars");
    services::analytics::AllQuestsCompleted(4, "0:59");
    services::analytics::MapPurchase(1500, 77);
    services::analytics::SkinPurchase(-20, "skin2");
    services::analytics::ReplayWatched(57);
    const std::vector<std::string> expected = {
        R"("event":"end_game","parameters":{"score":"12","bestScore":"30"}})",
        R"("event":"quest_completed","parameters":{"lvl":"3","time":"5:07","type":"Collect 50 stars"}})",
        R"("event":"all_quests_completed","parameters":{"lvl":"4","time":"0:59"}})",
        R"("event":"map_purchase","parameters":{"coins":"1500","best_score":"77"}})",
        R"("event":"skin_purchase","parameters":{"coins":"-20","skin":"skin2"}})",
        R"("event":"replay_watched","parameters":{"score":"57"}})",
    };
    EXPECT_EQ(sink.Events(), expected);
}

class AnalyticsRun : public runtest::RunFixture {};

// The event must carry the old best, 10, although main->bestScore is already 14 when the run has
// ended: the report has to take its value before the new best is stored.
TEST_F(AnalyticsRun, TheEndOfARunReportsItsScoreAndTheBestBeforeIt) {
    SharedSinkScope sink;
    main->bestScore = 10;
    StartRun();
    spawner().DestroySpawned();
    flow().score = 14;
    player().onDie();
    ASSERT_TRUE(RunUntil([&] { return flow().isOfferOpen(); }, 600));
    flow().CancelRessurectiong();
    ASSERT_TRUE(flow().isEnded());
    EXPECT_EQ(main->bestScore, 14);
    const std::vector<std::string> expected = {
        R"("event":"end_game","parameters":{"score":"14","bestScore":"10"}})"};
    EXPECT_EQ(sink.Events(), expected);
}

TEST_F(AnalyticsRun, AFailedStartUpCheckIsLoggedAndPlayGoesOn) {
    testing_support::TempFolder scratch;
    // A plain file stands where the sink wants its folder, so the folder cannot be used and the
    // check fails.
    std::ofstream(scratch / "blocked") << "not a folder";
    Sink::Shared().SetFolder(scratch / "blocked");
    engine::LogCapture log;
    StartRun();
    const auto& setup = *e.Find<services::AnalyticsSetup>();
    ASSERT_TRUE(RunUntil(
        [&] {
            Sink::Shared().Flush();
            return log.Contains("Could not resolve all analytics dependencies: Unavailable");
        },
        120))
        << log.text();
    EXPECT_EQ(setup.app->sink.load(), nullptr);
    flow().score = 2;
    player().onDie();
    EXPECT_TRUE(RunUntil([&] { return flow().isEnded(); }, 600)) << "the run ends as ever";
    // No SharedSinkScope is used here, so the sink is detached by hand before `scratch` goes.
    Sink::Shared().SetFolder(std::nullopt);
}

TEST_F(AnalyticsRun, ASuccessfulCheckKeepsTheServiceHandle) {
    SharedSinkScope sink;
    StartRun();
    const auto& setup = *e.Find<services::AnalyticsSetup>();
    EXPECT_TRUE(RunUntil([&] { return setup.app->sink.load() == &Sink::Shared(); }, 120));
}

}  // namespace
