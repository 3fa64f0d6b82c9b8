/*
 * Finds its partners when created, so the first frame can already read the game state. That frame
 * starts the play button sequence and opens the leaves if the cloud save is loaded.
 */
#include "run/MainMenuLevel.h"

#include "host/engine/Engine.h"
#include "progress/MainManager.h"
#include "ui/AudioManager.h"
#include "ui/Intro.h"
#include "ui/WidgetManager.h"

namespace run {

void MainMenuLevel::Created() {
    widgetManager = engine().Find<ui::WidgetManager>();
    audioManager = engine().Find<ui::AudioManager>();
    mainManager = engine().Find<progress::MainManager>();
    intro = engine().Find<ui::Intro>();
}

void MainMenuLevel::FirstFrame() {
    StartSequence(ShowPlayButton());
    const progress::MainManager* state = mainManager.Get();
    if (state != nullptr && state->isCloudSavingLoaded) {
        if (anim::Animator* leaves = levelTransition.Get()) leaves->SetBool("Appearing", false);
    }
}

engine::Sequence MainMenuLevel::ShowPlayButton() {
    const progress::MainManager* state = mainManager.Get();
    // Only a player past the tutorial waits the half second; with the tutorial open, or no game
    // state, the button is set at once.
    if (state != nullptr && state->tutorialCompleted) co_await engine::Wait(kPlayButtonDelay);
    if (ui::WidgetManager* widgets = widgetManager.Get()) widgets->SetPlayButton(true);
}

void MainMenuLevel::Handles(engine::HandleVisitor& map) {
    map(widgetManager);
    map(audioManager);
    map(mainManager);
    map(intro);
    map(levelTransition);
}

}  // namespace run
