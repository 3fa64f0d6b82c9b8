#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "host/platform/HeadlessRunner.h"
#include "run/AutoplayBot.h"
#include "run/DifficultyReport.h"
#include "tests/support/RunFixture.h"

namespace {

using Report = run::AutoplayBot::RunReport;

Report Ended(int score, double seconds) {
    Report r;
    r.score = score;
    r.seconds = seconds;
    r.ended = true;
    return r;
}

// A game of its own, from a save past the tutorial: two plays with the same seed start alike.
struct FreshGame : runtest::RunFixture {
    FreshGame() { SetUp(); }
    ~FreshGame() override { TearDown(); }
    void TestBody() override {}
};

struct Played {
    std::vector<Report> runs;
    std::array<run::AutoplayBot::Placed, run::AutoplayBot::kStages> placed{};
    // From the moment a tile can be left to the hop, past the bot's first run and each run's
    // first tile, which it looks at longer.
    std::vector<double> waits;
};

Played Play(const run::AutoplayBot::Settings& settings) {
    FreshGame g;
    engine::Engine& e = g.e;
    g.main->energy = 100000;
    e.random().Seed(settings.seed);
    e.scenes().LoadNow("Game");
    run::AutoplayBot bot(e, settings);
    Played out;
    double openedAt = -1;
    platform::HeadlessRunner::Settings rs;
    rs.frames = 2000000;
    platform::HeadlessRunner runner(e, rs);
    runner.Run(nullptr, [&](uint64_t) {
        const bool go = bot.BeforeFrame();
        auto* p = e.Find<player::Player>();
        const auto* flow = e.Find<run::GameFlowManager>();
        if (p && flow && flow->score > 0 && !bot.runs().empty() && p->CanHandleInput()) {
            if (openedAt < 0) openedAt = e.time().scaledTime();
        } else if (p && p->isMoving && openedAt >= 0) {
            out.waits.push_back(e.time().scaledTime() - openedAt);
            openedAt = -1;
        } else {
            openedAt = -1;
        }
        return go;
    });
    EXPECT_FALSE(bot.stuck()) << bot.Totals();
    out.runs = bot.runs();
    out.placed = bot.placed();
    return out;
}

run::AutoplayBot::Settings ForRuns(run::AutoplayBot::Settings s, uint64_t runs) {
    s.runs = runs;
    s.phases = UINT64_MAX;
    return s;
}

}  // namespace

TEST(DifficultyReport, PercentilesAreTakenByNearestRank) {
    struct Case {
        std::vector<double> values;
        double percent;
        double expect;
    };
    const Case cases[] = {
        {{}, 50, 0},
        {{7}, 10, 7},
        {{7}, 100, 7},
        {{4, 1, 3, 2}, 50, 2},
        {{4, 1, 3, 2}, 51, 3},
        {{4, 1, 3, 2}, 25, 1},
        {{4, 1, 3, 2}, 100, 4},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 90, 90},
        {{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run::NearestRank(c.values, c.percent), c.expect)
            << c.values.size() << " values at " << c.percent << " %";
}

// Only runs played to their end count, and the tutorial's run not at all.
TEST(DifficultyReport, CountsEndedRunsPastTheTutorialOnly) {
    std::vector<Report> played{Ended(3, 20), Ended(150, 200), Ended(40, 60), Ended(100, 90)};
    Report tutorial = Ended(5, 30);
    tutorial.tutorial = true;
    Report stopped = Ended(900, 600);
    stopped.ended = false;
    played.push_back(tutorial);
    played.push_back(stopped);
    const run::DifficultyReport r = run::DifficultyReport::Of(played);
    EXPECT_EQ(r.runs, 4u);
    EXPECT_EQ(r.reached100, 2u);
    EXPECT_EQ(r.score[2], 40);
    EXPECT_EQ(r.seconds[2], 60);
    EXPECT_EQ(r.score[run::DifficultyReport::kPercentiles], 150);
}

// The human bot hops a reaction time after its look at a tile, never on the frame it looks as
// the soaks' bot does, and the same seed plays the same runs.
TEST(HumanBot, HopsAQuarterSecondAfterItsLookAndReplaysFromItsSeed) {
    const run::AutoplayBot::Settings human = ForRuns(run::AutoplayBot::Human(4), 3);
    const Played first = Play(human);
    ASSERT_GT(first.waits.size(), 30u);
    // A look of 15 to 32 frames, then 200 to 300 ms; longer only while it waits for a gap.
    for (double w : first.waits) EXPECT_GE(w, 15 / 60.0 + 0.2 - 1e-6);
    const double median = run::NearestRank(first.waits, 50);
    EXPECT_GE(median, 0.55);
    EXPECT_LE(median, 0.75);
    const Played again = Play(human);
    ASSERT_EQ(first.runs.size(), again.runs.size());
    for (size_t i = 0; i < first.runs.size(); ++i) {
        EXPECT_EQ(first.runs[i].score, again.runs[i].score) << "run " << i + 1;
        EXPECT_EQ(first.runs[i].seconds, again.runs[i].seconds) << "run " << i + 1;
    }
    run::AutoplayBot::Settings perfect = run::AutoplayBot::Perfect(4);
    perfect.phases = 300;
    const Played soak = Play(perfect);
    ASSERT_FALSE(soak.waits.empty());
    for (double w : soak.waits) EXPECT_LE(w, 14 / 60.0);
}

// A new player's runs: a median between half a minute and a minute and a half, danger that
// rises stage by stage (more of what moves or leaps, more deaths a phase), and score 100
// seldom reached but within reach.
TEST(HumanBot, ANewPlayersDangerRisesWithTheScoreAndScore100StaysRare) {
    std::vector<Report> runs;
    std::array<run::AutoplayBot::Placed, run::AutoplayBot::kStages> placed{};
    for (uint64_t seed : {1u, 2u}) {
        const Played p = Play(ForRuns(run::AutoplayBot::Human(seed), 24));
        runs.insert(runs.end(), p.runs.begin(), p.runs.end());
        for (size_t s = 0; s < placed.size(); ++s) {
            placed[s].phases += p.placed[s].phases;
            placed[s].hazards += p.placed[s].hazards;
            placed[s].moving += p.placed[s].moving;
            placed[s].deaths += p.placed[s].deaths;
        }
    }
    const run::DifficultyReport r = run::DifficultyReport::Of(runs);
    ASSERT_EQ(r.runs, 48u);
    EXPECT_GE(r.seconds[2], 30.0);
    EXPECT_LE(r.seconds[2], 90.0);
    EXPECT_LE(r.reached100, r.runs * 15 / 100);
    EXPECT_GE(r.score[run::DifficultyReport::kPercentiles], 75) << "no run got far";
    auto movingShare = [&](size_t s) {
        return 100.0 * double(placed[s].moving) / double(placed[s].hazards);
    };
    auto deathRate = [&](size_t s) {
        return 100.0 * double(placed[s].deaths) / double(placed[s].phases);
    };
    for (size_t s = 0; s < placed.size(); ++s) ASSERT_GT(placed[s].phases, 100u) << s;
    EXPECT_GT(movingShare(1), movingShare(0) + 3) << movingShare(0) << " " << movingShare(1);
    EXPECT_GT(movingShare(2), movingShare(1) + 5) << movingShare(1) << " " << movingShare(2);
    EXPECT_GT(deathRate(1), deathRate(0)) << deathRate(0) << " " << deathRate(1);
    EXPECT_GT(deathRate(2), 1.5 * deathRate(1)) << deathRate(1) << " " << deathRate(2);
}
