#include "ui/PauseMenu.h"

#include "host/engine/Engine.h"
#include "run/LevelManager.h"
#include "ui/WidgetManager.h"

namespace ui {

void PauseMenu::Pause() {
    engine().time().SetScale(0.f);
    if (WidgetManager* widgets = widgetManager.Get()) widgets->TogglePauseMenu();
}

void PauseMenu::Resume() {
    WidgetManager* widgets = widgetManager.Get();
    if (widgets == nullptr) return;
    widgets->TogglePauseMenu();
    // The countdown gives time back when it reaches zero.
    if (engine::SceneObject* countdown = widgets->Countdown.Get()) countdown->SetActive(true);
}

void PauseMenu::Exit() {
    // The scene loader waits in scaled time.
    engine().time().SetScale(1.f);
    if (run::LevelManager* loader = levelManager.Get()) loader->LoadLevelByName("MainMenu");
}

}  // namespace ui
