#pragma once
// The real game scene, headless, with a game state for a player past the tutorial: what the
// benchmarks play. Its saves go to a scratch folder of its own, never the player's.

#include <time.h>

#include <cstdint>

#include "bench/support/ScratchData.h"
#include "content/GameScene.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/AutoplayBot.h"
#include "run/RunRecorder.h"

namespace bench {

// Seconds of this thread's processor time: steadier than the wall clock on a shared machine.
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct PlayedGame {
    ScratchData scratch;  // before the engine: the game state saves into it
    engine::Engine e;
    explicit PlayedGame(std::uint64_t seed) {
        core::EventManager::RemoveAllListeners();
        e.random().Seed(seed);
        engine::SceneObject& state = e.CreateObject("GameState");
        state.KeepAcrossScenes();
        state.AddComponent<progress::QuestManager>();
        auto& main = state.AddComponent<progress::MainManager>();
        main.tutorialCompleted = true;
        main.isFirstRun = false;
        main.energy = 1000000;
        // Every run is recorded, as in the game.
        run::AddRunRecorder(state);
        content::RegisterGameScene(e);
        e.scenes().LoadNow("Game");
    }
    ~PlayedGame() { core::EventManager::RemoveAllListeners(); }
};

// Processor seconds of one frame of the autoplay bot playing runs of the real game scene, after
// a warm-up: the baseline a cost is set beside.
inline double PlayedFrameSeconds(std::uint64_t seed, int frames) {
    constexpr double kFrame = 1.0 / 60.0;
    PlayedGame game(seed);
    engine::Engine& e = game.e;
    run::AutoplayBot::Settings settings;
    settings.seed = seed;
    settings.phases = UINT64_MAX;
    run::AutoplayBot bot(e, settings);
    for (int i = 0; i < 3000; ++i) {
        bot.BeforeFrame();
        e.Frame(kFrame);
    }
    const double start = CpuSeconds();
    for (int i = 0; i < frames; ++i) {
        bot.BeforeFrame();
        e.Frame(kFrame);
    }
    return (CpuSeconds() - start) / frames;
}

}  // namespace bench
