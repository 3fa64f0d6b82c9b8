#pragma once
// The real game scene, headless, with a game state for a player past the tutorial: what the
// benchmarks play.

#include <time.h>

#include <cstdint>

#include "content/GameScene.h"
#include "core/EventManager.h"
#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"

namespace bench {

// Seconds of this thread's processor time: steadier than the wall clock on a shared machine.
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct PlayedGame {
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
        content::RegisterGameScene(e);
        e.scenes().LoadNow("Game");
    }
    ~PlayedGame() { core::EventManager::RemoveAllListeners(); }
};

}  // namespace bench
