/*
 * Opens and closes the panels of a scene, each public operation handing its panel to one shared
 * helper that picks the way: a plain switch, a flip, a switch that also comes to the front, the
 * panel's own UIFlow, or the common popup frame. The name passed along serves only the log. A
 * missing panel is logged and the call does nothing more to it. Popup paths finish by refreshing
 * the PopupStack, after the panel's state has been changed; a fading panel is still active then,
 * and UIFlow refreshes the stack again once it is off.
 */
#include "ui/WidgetManager.h"

#include <string>

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "ui/AudioManager.h"
#include "ui/PopupStack.h"
#include "ui/UIFlow.h"

namespace ui {

namespace {

engine::SceneObject* PanelOrLog(WidgetManager::Panel& panel, std::string_view name) {
    engine::SceneObject* o = panel.Get();
    if (o == nullptr) engine::LogError("WidgetManager: no panel " + std::string(name));
    return o;
}

}  // namespace

void WidgetManager::Created() {
    audioManager = engine().Find<AudioManager>();
}

void WidgetManager::PlayPopup() {
    // The handle is looked up again when it is no longer alive, for instance if no AudioManager
    // existed yet in Created; if there is still none, the popup opens silently.
    if (!audioManager.alive()) audioManager = engine().Find<AudioManager>();
    if (AudioManager* audio = audioManager.Get()) audio->Play("Popup");
}

void WidgetManager::Direct(Panel& panel, std::string_view name, bool value) {
    if (engine::SceneObject* o = PanelOrLog(panel, name)) o->SetActive(value);
}

// Tells whether closing `inner` must leave the frame up: true when another popup with the same
// parent is switched on and is not already waiting in the frame's UIFlow to be switched off.
bool WidgetManager::OtherWrappedOpen(const engine::SceneObject& inner) const {
    const engine::SceneObject* wrapper = inner.parent();
    const UIFlow* flow = wrapper ? wrapper->GetComponent<UIFlow>() : nullptr;
    // The same eight panels that go through Wrapped. A new wrapped popup must be added here too,
    // or closing another one over it would fade the frame out from around it.
    for (const Panel* p : {&RateUs, &BuyDiamonds, &QuestMenu, &SettingsMenu, &DaysInRow, &GoalsMap,
                           &QuitGame, &ControlsMenu}) {
        const engine::SceneObject* o = p->Get();
        // One already on its way out does not keep the frame.
        if (o != nullptr && o != &inner && o->parent() == wrapper && o->activeSelf() &&
            !(flow && flow->Hiding(*o)))
            return true;
    }
    return false;
}

void WidgetManager::Restack() {
    if (auto* stack = object().GetComponent<PopupStack>()) stack->Refresh();
}

void WidgetManager::OpenOnTop(Panel& panel, std::string_view name, bool value) {
    engine::SceneObject* o = PanelOrLog(panel, name);
    if (o == nullptr) return;
    // Opened from another popup, it comes over that one and takes the input.
    if (value) o->BringToFront();
    o->SetActive(value);
    Restack();
}

void WidgetManager::Toggle(Panel& panel, std::string_view name) {
    PlayPopup();
    // Flips the panel's own switch, so two calls cancel out; callers cannot ask for a given state.
    if (engine::SceneObject* o = PanelOrLog(panel, name)) o->SetActive(!o->activeSelf());
}

// Closing only starts the fade: the panel stays active until its animator reaches "fadeout". With
// `popup` false the panel keeps its place in the drawing order and the stack is not refreshed.
void WidgetManager::Animated(Panel& panel, std::string_view name, bool value, bool popup) {
    engine::SceneObject* o = PanelOrLog(panel, name);
    if (o == nullptr) return;
    if (popup && value) o->BringToFront();
    if (UIFlow* flow = o->GetComponent<UIFlow>())
        flow->SetVisibility(value);
    else
        engine::LogError("WidgetManager: panel " + std::string(name) + " has no UIFlow");
    if (popup) Restack();
}

// With the controls open over the settings, closing the controls finds SettingsMenu still on, so
// just the controls go. Closing the settings next finds no other popup, so the whole frame fades
// and UIFlow switches the settings off at its end.
void WidgetManager::Wrapped(Panel& child, std::string_view name, bool value) {
    PlayPopup();
    engine::SceneObject* wrapper = PanelOrLog(PopupWrapper, "PopupWrapper");
    engine::SceneObject* inner = PanelOrLog(child, name);
    if (wrapper == nullptr || inner == nullptr) return;
    // Another popup of the frame is still open under this one: the frame stays for it.
    if (!value && wrapper->activeSelf() && inner->activeSelf() && OtherWrappedOpen(*inner)) {
        // Switched off at once, without a fade, because the animation belongs to the frame and the
        // frame is staying.
        inner->SetActive(false);
        Restack();
        return;
    }
    if (value) {
        // Two levels of order: the frame comes over its own siblings, then the popup over the
        // others inside the frame.
        wrapper->BringToFront();
        inner->BringToFront();
    }
    // Looked up at every call: the wrapper's content may change between calls.
    if (UIFlow* flow = wrapper->GetComponent<UIFlow>())
        flow->SetVisibility(value, inner);
    else
        engine::LogError("WidgetManager: PopupWrapper has no UIFlow");
    Restack();
}

void WidgetManager::SetMainMenu(bool value) {
    Direct(MainMenu, "MainMenu", value);
}
void WidgetManager::ToggleEndGame() {
    Toggle(EndGame, "EndGame");
}
void WidgetManager::TogglePauseMenu() {
    Toggle(PauseMenu, "PauseMenu");
}
void WidgetManager::ToggleRessurectPlayer() {
    Toggle(RessurectPlayer, "RessurectPlayer");
}
void WidgetManager::SetSkinsShop(bool value) {
    Direct(SkinsShop, "SkinsShop", value);
}
void WidgetManager::SetDialog(bool value) {
    OpenOnTop(Dialog, "Dialog", value);
}
void WidgetManager::SetLoadingScreen(bool value) {
    Direct(LoadingScreen, "LoadingScreen", value);
}
void WidgetManager::SetIntro(bool value) {
    Direct(Intro, "Intro", value);
}
void WidgetManager::SetCountdown(bool value) {
    Direct(Countdown, "Countdown", value);
}
void WidgetManager::SetTutorial(bool value) {
    Direct(Tutorial, "Tutorial", value);
}

void WidgetManager::SetRateUs(bool value) {
    Wrapped(RateUs, "RateUs", value);
}
void WidgetManager::SetDiamondsShop(bool value) {
    Wrapped(BuyDiamonds, "BuyDiamonds", value);
}
void WidgetManager::SetQuestMenu(bool value) {
    Wrapped(QuestMenu, "QuestMenu", value);
}
void WidgetManager::SetSettings(bool value) {
    Wrapped(SettingsMenu, "SettingsMenu", value);
}
void WidgetManager::SetGoalsMap(bool value) {
    Wrapped(GoalsMap, "GoalsMap", value);
}
void WidgetManager::SetQuitGame(bool value) {
    Wrapped(QuitGame, "QuitGame", value);
}
void WidgetManager::SetControls(bool value) {
    Wrapped(ControlsMenu, "ControlsMenu", value);
}
void WidgetManager::SetDaysInRow(bool value) {
    Wrapped(DaysInRow, "DaysInRow", value);
}

// Handled as a popup but animated by its own UIFlow, so it neither opens nor closes the shared
// frame.
void WidgetManager::SetBuyEnergy(bool value) {
    Animated(BuyEnergy, "BuyEnergy", value, true);
}
void WidgetManager::SetCollectedItem(bool value) {
    PlayPopup();
    Animated(CollectedItem, "CollectedItem", value, true);
}
void WidgetManager::SetDiamondsStats(bool value) {
    Animated(DiamondsStats, "DiamondsStats", value);
}
void WidgetManager::SetGoalBar(bool value) {
    Animated(GoalBar, "GoalBar", value);
}
void WidgetManager::SetAbilityStats(bool value) {
    Animated(AbilityStats, "AbilityStats", value);
}
void WidgetManager::SetNewGoal(bool value) {
    Animated(NewGoal, "NewGoal", value, true);
}
void WidgetManager::SetPlayButton(bool value) {
    Animated(PlayButton, "PlayButton", value);
}
void WidgetManager::SetHUD(bool value) {
    Animated(HUD, "HUD", value);
}
// Moves the frame alone: no child is named, so this hide by itself leaves the popups inside with
// their own switches as they were.
void WidgetManager::SetPopupWrapper(bool value) {
    Animated(PopupWrapper, "PopupWrapper", value);
}

void WidgetManager::SetLostInternet(bool value) {
    PlayPopup();
    OpenOnTop(LostInternet, "LostInternet", value);
}

void WidgetManager::SetDailyCompleted(bool value) {
    PlayPopup();
    OpenOnTop(DailyCompleted, "DailyCompleted", value);
}

void WidgetManager::SetDailyFailed(bool value) {
    PlayPopup();
    OpenOnTop(DailyFailed, "DailyFailed", value);
}

void WidgetManager::Handles(engine::HandleVisitor& map) {
    // Every panel handle of the class is listed, including EnergyBar and StarsStats, which no
    // operation here switches; a new panel needs its entry for the visitor to reach it.
    for (Panel* p : {&MainMenu,     &PauseMenu,     &EndGame,       &RessurectPlayer,
                     &SkinsShop,    &BuyDiamonds,   &RateUs,        &Dialog,
                     &BuyEnergy,    &CollectedItem, &DiamondsStats, &GoalBar,
                     &EnergyBar,    &StarsStats,    &PlayButton,    &AbilityStats,
                     &NewGoal,      &LoadingScreen, &HUD,           &Intro,
                     &PopupWrapper, &QuestMenu,     &SettingsMenu,  &Countdown,
                     &Tutorial,     &LostInternet,  &DaysInRow,     &DailyCompleted,
                     &DailyFailed,  &GoalsMap,      &QuitGame,      &ControlsMenu})
        map(*p);
    map(audioManager);
}

}  // namespace ui
