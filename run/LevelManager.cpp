#include "run/LevelManager.h"

#include "host/anim/Animator.h"

namespace run {

void LevelManager::LoadLevelByName(std::string_view name) {
    levelName.assign(name);
    StartSequence(Transition());
}

engine::Sequence LevelManager::Transition() {
    leavesAppearing = true;
    if (anim::Animator* leaves = leavesAnimator.Get()) leaves->SetBool("Appearing", true);
    co_await engine::Wait(0.8f);
    engine().scenes().LoadInBackground(levelName);
}

}  // namespace run
