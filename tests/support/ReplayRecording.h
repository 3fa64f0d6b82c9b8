#pragma once

#include <cstdint>
#include <vector>

#include "content/GameScene.h"
#include "content/GameScenes.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "host/platform/CloudStore.h"
#include "host/platform/HeadlessRunner.h"
#include "progress/MainManager.h"
#include "run/AutoplayBot.h"
#include "run/RunRecorder.h"

namespace replaytest {

// What the bot went through over the sessions, to tell that the runs covered what they should.
struct Covered {
    uint64_t starsSpent = 0, traps = 0, animals = 0, resurrections = 0;
    // A session that did not set up, or a run the bot got stuck in.
    bool faults = false;
};

// A fresh start in the current data folder, as the autoplay tool makes it: the bot plays
// `runs` runs from `seed` and every run's replay is handed back. The soaks' bot unless
// `human`.
inline std::vector<run::Replay> RecordAutoplay(uint64_t seed, uint64_t runs, Covered& covered,
                                               bool human = false) {
    std::vector<run::Replay> replays;
    platform::CloudStore noCloud;
    noCloud.SetAvailable(false);
    {
        engine::Engine e;
        e.random().Seed(seed);
        progress::MainManager& main = progress::CreateGameStateObject(e, &noCloud);
        main.recordLimits = content::SavedRecordLimits();
        content::AddQuests(main.object());
        run::RunRecorder& recorder = run::AddRunRecorder(main.object());
        for (int i = 0; i < 10 && !main.isGameLoaded; ++i) e.Frame(1.0 / 60.0);
        if (!main.isGameLoaded) covered.faults = true;
        main.lentEnergy = 1000000;
        main.energy += main.lentEnergy;
        content::RegisterGameScene(e);
        e.scenes().LoadNow("Game");
        run::AutoplayBot::Settings settings =
            human ? run::AutoplayBot::Human(seed) : run::AutoplayBot::Perfect(seed);
        settings.runs = runs;
        settings.phases = UINT64_MAX;
        run::AutoplayBot bot(e, settings);
        platform::HeadlessRunner::Settings rs;
        rs.frames = 2000000;
        platform::HeadlessRunner runner(e, rs);
        runner.Run(nullptr, [&](uint64_t) {
            const bool go = bot.BeforeFrame();
            if (recorder.runsEnded() > replays.size()) replays.push_back(recorder.lastRun());
            return go;
        });
        if (bot.stuck()) covered.faults = true;
        covered.starsSpent += static_cast<uint64_t>(bot.starsSpent());
        covered.traps += bot.trapsEscaped();
        covered.animals += bot.animalsFreed();
        for (const auto& r : bot.runs())
            covered.resurrections += static_cast<uint64_t>(r.resurrections);
    }
    core::EventManager::RemoveAllListeners();
    return replays;
}

}  // namespace replaytest
