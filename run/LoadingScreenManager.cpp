#include "run/LoadingScreenManager.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "run/LevelManager.h"

namespace run {

void LoadingScreenManager::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
    if (!mainManager.alive()) engine::LogError("Loading: no game state; waiting for one");
    StartSequence(OpenFirstScene());
}

engine::Sequence LoadingScreenManager::OpenFirstScene() {
    // The choice needs the saved record, which the game state reads only once the cloud store
    // has synchronised; deciding earlier would send every returning player into the tutorial.
    co_await engine::Until([this] {
        if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
        return mainManager.alive() && mainManager->isGameLoaded;
    });
    LevelManager* loader = levelManager.Get();
    if (loader == nullptr) {
        engine::LogError("Loading: no scene loader");
        co_return;
    }
    loader->LoadLevelByName(mainManager->tutorialCompleted ? "MainMenu" : "Game");
}

}  // namespace run
