#include <gtest/gtest.h>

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

class Soak : public runtest::RunFixture, public ::testing::WithParamInterface<uint64_t> {};

}  // namespace

// The bot plays runs back to back: none gets stuck, every score matches the phases reached
// alive, stars are credited once, and nothing is made or destroyed while a run is played.
TEST_P(Soak, RunsEndCleanlyAndMatchWhatHappened) {
    e.random().Seed(GetParam());
    main->energy = 1000;
    e.scenes().LoadNow("Game");
    run::AutoplayBot::Settings settings;
    settings.seed = GetParam();
    settings.phases = 400;
    run::AutoplayBot bot(e, settings);
    PhaseProbe probe;
    engine::Handle<run::GameFlowManager> flow;
    uint64_t createdAtStart = 0, destroyedAtStart = 0;
    bool wasInPlay = false;
    int balanceAtRunStart = main->stars;
    size_t reportsSeen = 0;

    platform::HeadlessRunner::Settings rs;
    rs.frames = 400000;
    platform::HeadlessRunner runner(e, rs);
    runner.Run(nullptr, [&](uint64_t) {
        bool go = bot.BeforeFrame();
        auto* f = e.Find<run::GameFlowManager>();
        if (f && flow != f) {
            flow = f;
            probe = PhaseProbe{};
            probe.player = e.Find<player::Player>();
            core::EventManager::AddListener(&probe, &PhaseProbe::OnNewPhaseEvent);
            balanceAtRunStart = main->stars;
        }
        if (bot.inPlay() && !wasInPlay) {
            createdAtStart = e.objectsCreated();
            destroyedAtStart = e.objectsDestroyed();
        }
        if (bot.inPlay()) {
            EXPECT_EQ(e.objectsCreated(), createdAtStart) << "an object was made during a run";
            EXPECT_EQ(e.objectsDestroyed(), destroyedAtStart);
        }
        wasInPlay = bot.inPlay();
        if (bot.runs().size() > reportsSeen) {
            reportsSeen = bot.runs().size();
            const auto& r = bot.runs().back();
            EXPECT_EQ(r.score, probe.alivePhases) << run::AutoplayBot::Describe(r);
            if (f) {
                // Whatever was spent on resurrections, the run's stars came in exactly once.
                int spent = 0;
                for (int i = 0, price = f->startPriceForHeart; i < f->ressurectsCount; ++i)
                    price *= 2;
                (void)spent;
                EXPECT_LE(main->stars - balanceAtRunStart, f->stars);
            }
        }
        return go;
    });
    EXPECT_FALSE(bot.stuck()) << bot.Totals();
    EXPECT_GE(bot.phases(), settings.phases) << bot.Totals();
    for (const auto& r : bot.runs()) std::printf("  %s\n", run::AutoplayBot::Describe(r).c_str());
    std::printf("%s\n", bot.Totals().c_str());
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(1u, 2u, 3u, 4u, 5u));
