#include "ui/TutorialManager.h"

#include <string>

#include "core/Directions.h"
#include "core/EventManager.h"
#include "host/engine/Log.h"
#include "player/Player.h"
#include "progress/MainManager.h"
#include "run/GameFlowManager.h"
#include "ui/TutorialHighlight.h"

namespace ui {
namespace {

// Compares squared lengths, which spares a square root and allows for rounding; unit vectors at
// right angles differ by a squared 2.
bool SameDirection(engine::Vec2 a, engine::Vec2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < engine::kVectorEpsilonSqr;
}

}  // namespace

void TutorialManager::Handles(engine::HandleVisitor& map) {
    map(hightlight);
    for (auto& overlay : tutorials) map(overlay);
    map(active);
}

void TutorialManager::FirstFrame() {
    gameFlowManager = engine().Find<run::GameFlowManager>();
    player = engine().Find<player::Player>();
    mainManager = engine().Find<progress::MainManager>();
    core::EventManager::AddListener(this, &TutorialManager::OnSwipeEvent);
    core::EventManager::AddListener(this, &TutorialManager::OnNewPhaseEvent);
    // Noted before the completed check, so that destroying the object below still removes both
    // listeners.
    subscribed_ = true;
    if (Completed()) {
        engine().Destroy(object());
        return;
    }
    StartSequence(TutorialFlow());
}

void TutorialManager::Disabled() {
    engine().time().Release(kHold);
}

void TutorialManager::Destroyed() {
    // An object destroyed before its first frame has no listeners to remove.
    if (!subscribed_) return;
    core::EventManager::RemoveListener(this, &TutorialManager::OnSwipeEvent);
    core::EventManager::RemoveListener(this, &TutorialManager::OnNewPhaseEvent);
    subscribed_ = false;
}

bool TutorialManager::Completed() const {
    // Without a game state there is nothing to teach or to save.
    const progress::MainManager* state = mainManager.Get();
    return state == nullptr || state->tutorialCompleted;
}

void TutorialManager::Frame() {
    if (Completed()) return;
    engine::Input& in = engine().input();
    engine::Time& time = engine().time();
    const bool waiting = time.HeldBy(kHold);
    if (in.ActionDown(engine::Action::Up)) OnInput(core::Directions::up);
    if (in.ActionDown(engine::Action::Down)) OnInput(core::Directions::down);
    if (in.ActionDown(engine::Action::Right)) OnInput(core::Directions::right);
    if (in.ActionDown(engine::Action::Left)) OnInput(core::Directions::left);
    // The key that answered the overlay is spent: the character hops on the next one.
    if (waiting && !time.HeldBy(kHold)) in.DropKeysThisFrame();
}

void TutorialManager::OnSwipeEvent(core::SwipeEvent& evt) {
    engine::Time& time = engine().time();
    const bool waiting = time.HeldBy(kHold);
    OnInput(evt.direction);
    // The swipe that answered the overlay is spent with the rest of its touch: a long drag
    // goes on sending swipes, and on a slow device they would reach a character ready again.
    if (waiting && !time.HeldBy(kHold)) {
        engine::Input& in = engine().input();
        for (const engine::Touch& touch : in.touches())
            if (!touch.claimed) in.Claim(touch.id);
    }
}

void TutorialManager::OnNewPhaseEvent(core::NewPhaseEvent&) {
    // The flow reads the step itself, so the event only has to start it.
    if (!Completed() && object().activeInHierarchy()) StartSequence(TutorialFlow());
}

engine::Sequence TutorialManager::TutorialFlow() {
    const run::GameFlowManager* flow = gameFlowManager.Get();
    if (flow == nullptr) co_return;
    co_await engine::Wait(flow->tutorialStep == 0 ? kFirstDelay : kNextDelay);
    // The run may have ended meanwhile (that completes the tutorial too), and a character on
    // its way out of the run has no swipe to learn.
    if (Completed()) co_return;
    if (const player::Player* hero = player.Get(); hero != nullptr && hero->isDead) co_return;
    flow = gameFlowManager.Get();
    if (flow == nullptr) co_return;
    const int32_t step = flow->tutorialStep;
    if (step < 0 || static_cast<size_t>(step) >= tutorials.size() || !tutorials[step]) {
        engine::LogError("tutorial: no overlay for step " + std::to_string(step));
        co_return;
    }
    engine().time().Hold(kHold);
    active = tutorials[step];
    active->SetActive(true);
    // Over the character from its first frame on.
    if (engine::SceneObject* spot = hightlight.Get())
        if (auto* follow = spot->GetComponent<TutorialHighlight>()) follow->Follow();
}

void TutorialManager::EndPause() {
    engine().time().Release(kHold);
    if (engine::SceneObject* shown = active.Get()) shown->SetActive(false);
}

void TutorialManager::OnInput(engine::Vec2 dir) {
    if (Completed()) return;
    run::GameFlowManager* flow = gameFlowManager.Get();
    if (flow == nullptr) return;
    const int32_t step = flow->tutorialStep;
    // Any other direction falls through and changes nothing, so the overlay stays until the right
    // move is made.
    if ((step == 0 && SameDirection(dir, core::Directions::up)) ||
        (step == 1 && SameDirection(dir, core::Directions::left))) {
        EndPause();
        flow->tutorialStep += 1;
        return;
    }
    if (step == 2 && SameDirection(dir, core::Directions::right)) {
        EndPause();
        flow->tutorialStep += 1;
        // Not null here: Completed() returned false above, which requires a live game state.
        mainManager->tutorialCompleted = true;
        mainManager->SaveData();
        engine().Destroy(object());
    }
}

}  // namespace ui
