#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "content/Goals.h"
#include "content/Hazards.h"
#include "host/platform/HeadlessRunner.h"
#include "run/AutoplayBot.h"
#include "tests/support/RunFixture.h"

namespace {

// Counts the phases reached alive, as the score should.
class PhaseProbe {
  public:
    int alivePhases = 0;
    engine::Handle<player::Player> player;
    void OnNewPhaseEvent(core::NewPhaseEvent&) {
        if (player && !player->isDead) ++alivePhases;
    }
};

struct SoakCase {
    uint64_t seed;
    // A fresh player's first start: the first run is the tutorial's.
    bool firstStart = false;
};
void PrintTo(const SoakCase& c, std::ostream* os) {
    *os << "seed " << c.seed << (c.firstStart ? ", first start" : "");
}

class Soak : public runtest::RunFixture, public ::testing::WithParamInterface<SoakCase> {};

}  // namespace

// The bot plays runs back to back: none gets stuck, every score matches the phases reached
// alive, stars are credited once, and nothing is made or destroyed while a run is played but
// the bursts of hazards the shield breaks (a one-off copy each, which removes itself) and the
// tutorial, which leaves once its last lesson is learnt. On a first start the bot plays the
// tutorial as a player does, from what its overlays say.
TEST_P(Soak, RunsEndCleanlyAndMatchWhatHappened) {
    const SoakCase& c = GetParam();
    e.random().Seed(c.seed);
    main->energy = 1000;
    if (c.firstStart) main->tutorialCompleted = false, main->isFirstRun = true;
    e.scenes().LoadNow("Game");
    run::AutoplayBot::Settings settings;
    settings.seed = c.seed;
    settings.phases = 500;
    run::AutoplayBot bot(e, settings);
    PhaseProbe probe;
    engine::Handle<run::GameFlowManager> flow;
    uint64_t createdAtStart = 0, destroyedAtStart = 0;
    // One-off objects that may go while a run is played.
    std::vector<engine::Handle<engine::SceneObject>> bursts;
    size_t burstsAtStart = 0, burstsGoneAtStart = 0;
    auto burstsGone = [&] {
        return static_cast<size_t>(
            std::count_if(bursts.begin(), bursts.end(), [](const auto& h) { return !h.alive(); }));
    };
    bool wasInPlay = false;
    const int balanceAtStart = main->stars;
    const int goalAtStart = main->currentGoal;
    const int diamondsAtStart = main->diamonds;
    size_t reportsSeen = 0;

    platform::HeadlessRunner::Settings rs;
    rs.frames = 400000;
    platform::HeadlessRunner runner(e, rs);
    runner.Run(nullptr, [&](uint64_t) {
        const bool go = bot.BeforeFrame();
        auto* f = e.Find<run::GameFlowManager>();
        if (f && flow != f) {
            flow = f;
            probe = PhaseProbe{};
            probe.player = e.Find<player::Player>();
            core::EventManager::AddListener(&probe, &PhaseProbe::OnNewPhaseEvent);
        }
        for (size_t i = 0; i < e.rootCount(); ++i) {
            engine::SceneObject& root = e.root(i);
            if ((root.name == content::names::kHazardBurst || root.name == "TutorialManager") &&
                std::find(bursts.begin(), bursts.end(), root.handle()) == bursts.end())
                bursts.push_back(root.handle());
        }
        if (bot.inPlay() && !wasInPlay) {
            createdAtStart = e.objectsCreated();
            destroyedAtStart = e.objectsDestroyed();
            burstsAtStart = bursts.size();
            burstsGoneAtStart = burstsGone();
        }
        if (bot.inPlay()) {
            EXPECT_EQ(e.objectsCreated(), createdAtStart + (bursts.size() - burstsAtStart))
                << "an object was made during a run";
            EXPECT_EQ(e.objectsDestroyed(), destroyedAtStart + (burstsGone() - burstsGoneAtStart));
        }
        wasInPlay = bot.inPlay();
        if (bot.runs().size() > reportsSeen) {
            reportsSeen = bot.runs().size();
            const auto& r = bot.runs().back();
            EXPECT_EQ(r.score, probe.alivePhases) << run::AutoplayBot::Describe(r);
        }
        return go;
    });
    EXPECT_FALSE(bot.stuck()) << bot.Totals();
    EXPECT_TRUE(main->tutorialCompleted);
    if (c.firstStart) {
        EXPECT_GE(bot.lessonsAnswered(), 3u) << bot.Totals();
        EXPECT_GE(bot.runs().front().score, 3) << "the tutorial's run was played through";
    } else {
        EXPECT_EQ(bot.lessonsAnswered(), 0u);
    }
    // It stops at the phases asked for, in the middle of a run, not at the end of the run.
    EXPECT_EQ(bot.phases(), settings.phases) << bot.Totals();
    // Every ended run's stars reached the balance exactly once, less what resurrections cost;
    // of the run stopped halfway, what its deaths so far credited.
    int64_t collected = 0;
    for (const auto& r : bot.runs()) {
        if (r.ending.rfind("stopped", 0) != 0)
            collected += r.stars;
        else if (flow)
            collected += flow->oldStars;
    }
    EXPECT_EQ(main->stars, balanceAtStart + collected - bot.starsSpent());
    // Its long runs reach goals: it frees their animals as a player does, which moves the chain
    // on and pays the goals' diamonds, each once.
    if (!c.firstStart) {
        EXPECT_GE(bot.animalsFreed(), 1u) << bot.Totals();
        EXPECT_GT(main->currentGoal, goalAtStart) << bot.Totals();
        int paid = 0;
        const auto& chain = content::GoalChain();
        for (int g = goalAtStart; g < main->currentGoal && g < static_cast<int>(chain.size()); ++g)
            paid += chain[static_cast<size_t>(g)].diamondsReward;
        EXPECT_EQ(main->diamonds, diamondsAtStart + paid);
    }
    for (const auto& r : bot.runs()) std::printf("  %s\n", run::AutoplayBot::Describe(r).c_str());
    std::printf("%s\n", bot.Totals().c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak,
                         ::testing::Values(SoakCase{1}, SoakCase{2}, SoakCase{3}, SoakCase{4},
                                           SoakCase{5}, SoakCase{6}, SoakCase{7}, SoakCase{8}));
INSTANTIATE_TEST_SUITE_P(FirstStart, Soak,
                         ::testing::Values(SoakCase{1, true}, SoakCase{2, true},
                                           SoakCase{3, true}));
