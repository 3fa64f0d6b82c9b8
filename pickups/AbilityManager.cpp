/*
 * Runs one ability at a time from pick-up to expiry. SetActiveAbility replaces the icon, count,
 * type and effect together; new phases or calls to UseAbility then lower the count. Nothing ends
 * at the moment the count drops: Frame compares it with zero, refreshes the label and calls
 * EndAbility.
 */
#include "pickups/AbilityManager.h"

#include <charconv>

#include "core/EventManager.h"
#include "host/anim/Animator.h"
#include "host/uikit/Image.h"
#include "host/uikit/Label.h"
#include "progress/MainManager.h"
#include "spawn/SpawnManager.h"
#include "ui/WidgetManager.h"

namespace pickups {

void AbilityManager::Created() {
    widgetManager = engine().Find<ui::WidgetManager>();
    spawnManager = engine().Find<spawn::SpawnManager>();
    mainManager = engine().Find<progress::MainManager>();
    core::EventManager::AddListener(this, &AbilityManager::OnNewPhaseEvent);
}

void AbilityManager::Destroyed() {
    core::EventManager::RemoveListener(this, &AbilityManager::OnNewPhaseEvent);
}

void AbilityManager::FirstFrame() {
    activeAbility = AbilityTypes::None;
}

void AbilityManager::SetActiveAbility(AbilityTypes abilityType, int32_t activations,
                                      std::string_view sprite) {
    if (uikit::Image* icon = abilityImage.Get()) icon->SetSprite(sprite);
    activationsLeft = activations;
    activeAbility = abilityType;
    if (ui::WidgetManager* w = widgetManager.Get()) w->SetAbilityStats(true);
    // The previous effect is not hidden here: a new pick-up only changes which effect is ours.
    abilityEffect.Reset();
    // Types other than Magnet and Shield leave the handle empty, so they show no effect around the
    // character.
    if (abilityType == AbilityTypes::Magnet) abilityEffect = magnet;
    if (abilityType == AbilityTypes::Shield) abilityEffect = shield;
    if (abilityEffect) SetAbilityVisibility(true);
}

void AbilityManager::SetAbilityVisibility(bool status) {
    engine::SceneObject* effect = abilityEffect.Get();
    if (!effect) return;
    // Hiding leaves the object on: its animation takes it out of view.
    if (status) effect->SetActive(true);
    if (auto* animator = effect->GetComponent<anim::Animator>())
        animator->SetBool("appear", status);
    // The flag is recorded even when the effect has no animator, so EffectAppears still reports
    // the last request.
    if (effect == magnet.Get()) magnetAppears_ = status;
    if (effect == shield.Get()) shieldAppears_ = status;
}

bool AbilityManager::EffectAppears(const engine::SceneObject& effect) const {
    if (&effect == magnet.Get()) return magnetAppears_;
    if (&effect == shield.Get()) return shieldAppears_;
    return false;
}

// Setting the type to None is what keeps Frame from ending the same ability again on later frames.
// The count is left as it is, and the panel is hidden by EndAbility, not here.
void AbilityManager::DisableAbility() {
    if (abilityEffect) SetAbilityVisibility(false);
    activeAbility = AbilityTypes::None;
}

// A DoubleCoins pick-up with 3 activations reaches 0 at the third new phase and is ended by the
// next Frame.
void AbilityManager::OnNewPhaseEvent(core::NewPhaseEvent&) {
    // Shield and turbo spend their activations themselves; the count may go below zero while
    // nothing is active and is replaced by the next pick-up.
    if (activeAbility != AbilityTypes::Shield && activeAbility != AbilityTypes::Turbo)
        activationsLeft -= 1;
}

void AbilityManager::Frame() {
    // The label is rewritten only on a change; countShown_ forces the first write, which a
    // starting count of 0 would otherwise skip because shownCount_ also starts at 0.
    if (!countShown_ || shownCount_ != activationsLeft) {
        // The longest int32_t, -2147483648, takes 11 characters. to_chars adds no terminator, so
        // `end` marks the length.
        char digits[16];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, activationsLeft);
        shownText_.assign(digits, ec == std::errc() ? end : digits);
        if (uikit::Label* label = TMP.Get()) label->SetText(shownText_);
        shownCount_ = activationsLeft;
        countShown_ = true;
    }
    if (activationsLeft <= 0 && activeAbility != AbilityTypes::None) EndAbility();
}

void AbilityManager::EndAbility() {
    DisableAbility();
    if (ui::WidgetManager* w = widgetManager.Get()) w->SetAbilityStats(false);
}

}  // namespace pickups
