#include "run/LevelManager.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"

namespace run {

void LevelManager::LoadLevelByName(std::string_view name) {
    if (loading_) {
        engine::Log("LevelManager: \"" + std::string(name) + "\" asked for while \"" + levelName +
                    "\" is already under way; ignored");
        return;
    }
    loading_ = true;
    levelName = name;
    engine().input().Close();
    StartSequence(Transition(std::string(name)));
}

void LevelManager::LeaveFor(std::string_view name) {
    if (loading_) {
        LoadLevelByName(name);  // says why it is ignored
        return;
    }
    engine().time().Hold(kHold);
    LoadLevelByName(name);
}

engine::Sequence LevelManager::Transition(std::string name) {
    leavesAppearing = true;
    if (anim::Animator* leaves = leavesAnimator.Get()) leaves->SetBool("Appearing", true);
    co_await engine::WaitReal(kCoverSeconds);
    levelName = name;
    engine().scenes().LoadInBackground(levelName);
    // An unknown scene loads nothing (the scenes say so): the next request may go ahead, and
    // the player gets the game back.
    loading_ = engine().scenes().loading();
    if (!loading_) {
        engine().input().Open();
        engine().time().Release(kHold);
    }
}

void LevelManager::LoadLevel() {
    // Completes at the start of the next frame: replacing the scene under a running moment
    // would pull it from under its caller. With no scene after this one, a log line says so.
    engine().scenes().LoadNextInBuildOrder();
}

}  // namespace run
