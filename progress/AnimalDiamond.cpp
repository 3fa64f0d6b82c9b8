/*
 * Runs the scene that follows when the object named "Player" touches the diamond. The contact
 * hides the gem and starts a sequence that holds time, shows the reward and then the next goal's
 * card, and finally gives the object back to the pool. One flag lets a spawn be taken once;
 * another records whether the hold on time is still owed a release, which either the sequence or
 * the disabling pays.
 */
#include "progress/AnimalDiamond.h"

#include "core/PoolManager.h"
#include "host/anim/Animator.h"
#include "host/engine/Engine.h"
#include "host/engine/Input.h"
#include "progress/GoalManager.h"
#include "progress/MainManager.h"
#include "shop/CollectedManager.h"
#include "ui/WidgetManager.h"

namespace progress {

namespace {
constexpr const char* kAnimalDiamondSprite = "icon_diamond";
constexpr const char* kAnimalDiamondNote = "goal_gift";

// The panel is up and has not been asked to go (its close button and Escape send it away too).
bool AnimalDiamondPanelUp(const ui::WidgetManager::Panel& panel) {
    // A panel that is still active but whose "appear" flag is off is already leaving, so it counts
    // as gone. Without an animator, being active is enough.
    const engine::SceneObject* o = panel.Get();
    if (o == nullptr || !o->activeSelf()) return false;
    const auto* animator = o->GetComponent<anim::Animator>();
    return animator == nullptr || animator->GetBool("appear");
}
}  // namespace

void AnimalDiamond::FirstFrame() {
    widgetManager = engine().Find<ui::WidgetManager>();
    poolManager = engine().Find<core::PoolManager>();
    mainManager = engine().Find<MainManager>();
    collectedManager = engine().Find<shop::CollectedManager>();
    goalManager = engine().Find<GoalManager>();
}

// The pool reuses the object, so the taken flag and the hidden gem of its last use must be undone
// here.
void AnimalDiamond::OnObjectSpawn() {
    collected_ = false;
    if (engine::SceneObject* gem = picture.Get()) gem->SetActive(true);
}

bool AnimalDiamond::WaitForInput() const {
    const engine::Input& in = engine().input();
    for (const engine::Touch& t : in.touches())
        if (t.phase == engine::TouchPhase::Began) return true;
    return in.ActionDown(engine::Action::Up) || in.ActionDown(engine::Action::Confirm);
}

// With no widget manager this is false, so a wait on the panel ends at once instead of holding
// time forever.
bool AnimalDiamond::PanelUp(ui::WidgetManager::Panel ui::WidgetManager::*panel) const {
    const ui::WidgetManager* widgets = widgetManager.Get();
    return widgets != nullptr && AnimalDiamondPanelUp(widgets->*panel);
}

void AnimalDiamond::Disabled() {
    if (holding_) engine().time().Release(kHold);
    holding_ = false;
}

void AnimalDiamond::ContactBegins(engine::SceneObject& other) {
    if (other.name != "Player" || collected_) return;
    // Set before the sequence starts, so another contact while the popups run does nothing.
    collected_ = true;
    if (engine::SceneObject* gem = picture.Get()) gem->SetActive(false);
    StartSequence(Popups());
}

engine::Sequence AnimalDiamond::Popups() {
    if (shop::CollectedManager* popup = collectedManager.Get())
        popup->ShowPopup({shop::CollectedItem("", kAnimalDiamondSprite, "", diamondsReward)},
                         kAnimalDiamondNote);
    else if (ui::WidgetManager* widgets = widgetManager.Get())
        widgets->SetCollectedItem(true);
    engine().time().Hold(kHold);
    holding_ = true;
    co_await engine::Until(
        [this] { return WaitForInput() || !PanelUp(&ui::WidgetManager::CollectedItem); });
    if (shop::CollectedManager* popup = collectedManager.Get())
        popup->HidePopup();
    else if (ui::WidgetManager* widgets = widgetManager.Get())
        widgets->SetCollectedItem(false);
    // Counted in real time because the run's time is held. Input is not checked during this pause,
    // so the tap that closed the reward cannot also dismiss the goal card.
    co_await engine::WaitReal(0.5f);
    // With the chain finished there is no next goal to show.
    const GoalManager* goals = goalManager.Get();
    if (goals == nullptr || !goals->isAllFinished) {
        if (ui::WidgetManager* widgets = widgetManager.Get()) widgets->SetNewGoal(true);
        co_await engine::Until(
            [this] { return WaitForInput() || !PanelUp(&ui::WidgetManager::NewGoal); });
        if (ui::WidgetManager* widgets = widgetManager.Get()) widgets->SetNewGoal(false);
    }
    co_await engine::WaitReal(1.f);
    // Released and cleared before the object goes back to the pool, so Disabled finds nothing left
    // to release.
    engine().time().Release(kHold);
    holding_ = false;
    if (core::PoolManager* pool = poolManager.Get()) pool->DestroySpawned(object());
}

}  // namespace progress
