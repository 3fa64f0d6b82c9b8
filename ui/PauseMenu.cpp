#include "ui/PauseMenu.h"

#include "host/engine/Engine.h"
#include "player/Player.h"
#include "run/LevelManager.h"
#include "ui/WidgetManager.h"

namespace ui {

void PauseMenu::Pause() {
    // Something else holds the game still (a tutorial overlay, a dialog): the countdown of a
    // resume would give it time back behind that panel's back.
    if (engine().time().scale() == 0.f) return;
    engine().time().Hold(kHold);
    if (WidgetManager* widgets = widgetManager.Get()) widgets->TogglePauseMenu();
}

void PauseMenu::Resume() {
    WidgetManager* widgets = widgetManager.Get();
    if (widgets == nullptr) return;
    if (!widgets->PauseMenu.alive() || !widgets->PauseMenu->activeSelf()) return;
    widgets->TogglePauseMenu();
    // The countdown holds time from here and gives it back when it reaches zero.
    if (engine::SceneObject* countdown = widgets->Countdown.Get()) countdown->SetActive(true);
    engine().time().Release(kHold);
}

bool PauseMenu::InPlay() const {
    const WidgetManager* widgets = widgetManager.Get();
    if (widgets == nullptr || engine().time().scale() == 0.f) return false;
    for (const WidgetManager::Panel* p :
         {&widgets->PauseMenu, &widgets->Countdown, &widgets->EndGame, &widgets->RessurectPlayer})
        if (p->alive() && (*p)->activeSelf()) return false;
    // A death covers the screen with the leaves on its way to the offer or the end.
    const player::Player* hero = engine().Find<player::Player>();
    return hero == nullptr || !hero->isDead;
}

void PauseMenu::Back() {
    const WidgetManager* widgets = widgetManager.Get();
    if (widgets == nullptr) return;
    if (widgets->PauseMenu.alive() && widgets->PauseMenu->activeSelf())
        Resume();
    else if (InPlay())
        Pause();
}

void PauseMenu::PauseInPlay() {
    if (InPlay()) Pause();
}

void PauseMenu::Exit() {
    // The run stays paused under the cover; the menu's load lets time go.
    if (run::LevelManager* loader = levelManager.Get()) loader->LeaveFor("MainMenu");
}

}  // namespace ui
