#include "run/LevelManager.h"

#include "host/engine/Engine.h"

namespace run {

void LevelManager::LoadLevelByName(std::string_view name) {
    levelName = name;
    StartSequence(Transition(std::string(name)));
}

engine::Sequence LevelManager::Transition(std::string name) {
    leavesAppearing = true;
    if (anim::Animator* leaves = leavesAnimator.Get()) leaves->SetBool("Appearing", true);
    co_await engine::Wait(kCoverSeconds);
    levelName = name;
    engine().scenes().LoadInBackground(levelName);
}

void LevelManager::LoadLevel() {
    // Completes at the start of the next frame: replacing the scene under a running moment
    // would pull it from under its caller. With no scene after this one, a log line says so.
    engine().scenes().LoadNextInBuildOrder();
}

}  // namespace run
