/*
 * Gates the menu's play and shop actions on energy: HasEnergy runs first, and on a refusal it
 * opens the energy purchase itself, so callers just stop. Play and PlayOrIntro end in LoadLevel,
 * which checks nothing, while SetShop starts a timed sequence. The scene's managers are looked up
 * on the first frame and kept as handles, tested before each use.
 */
#include "ui/PlayButton.h"

#include "host/engine/Engine.h"
#include "host/engine/Log.h"
#include "progress/MainManager.h"
#include "run/LevelManager.h"
#include "ui/Intro.h"
#include "ui/WidgetManager.h"

namespace ui {

void PlayButton::FirstFrame() {
    mainManager = engine().Find<progress::MainManager>();
    widgetManager = engine().Find<WidgetManager>();
    levelManager = engine().Find<run::LevelManager>();
    intro = engine().Find<Intro>();
}

bool PlayButton::HasEnergy() {
    if (!mainManager.alive()) mainManager = engine().Find<progress::MainManager>();
    const progress::MainManager* state = mainManager.Get();
    // A missing state counts as no energy, so nothing starts before the progress data can be read.
    if (state != nullptr && state->energy != 0) return true;
    if (WidgetManager* widgets = widgetManager.Get()) widgets->SetBuyEnergy(true);
    return false;
}

void PlayButton::Play(std::string_view levelName) {
    if (HasEnergy()) LoadLevel(levelName);
}

void PlayButton::StartIntro() {
    if (!intro.alive()) intro = engine().Find<Intro>();
    if (Intro* story = intro.Get())
        story->StartIntroFlow();
    else
        engine::LogError("PlayButton: no intro in this scene");
    if (WidgetManager* widgets = widgetManager.Get()) widgets->SetPlayButton(false);
}

void PlayButton::PlayOrIntro(std::string_view levelName) {
    if (!HasEnergy()) return;
    progress::MainManager* state = mainManager.Get();
    if (state != nullptr && state->isFirstLaunch && !state->isIntroTold) {
        // Marked before the story starts, so a second press goes on to LoadLevel instead of
        // starting it again.
        state->isIntroTold = true;
        StartIntro();
        return;
    }
    LoadLevel(levelName);
}

void PlayButton::LoadLevel(std::string_view levelName) {
    if (run::LevelManager* loader = levelManager.Get()) loader->LoadLevelByName(levelName);
}

void PlayButton::SetShop(bool value) {
    if (HasEnergy()) StartSequence(ShopTransition(value));
}

engine::Sequence PlayButton::ShopTransition(bool value) {
    if (anim::Animator* leaves = leavesAnimator.Get()) leaves->SetBool("Appearing", true);
    co_await engine::Wait(kShopCoverSeconds);
    // Handles are read again after the wait, since their objects may have gone during those 0.8
    // seconds.
    if (WidgetManager* widgets = widgetManager.Get()) {
        if (engine::SceneObject* shop = widgets->SkinsShop.Get()) shop->SetActive(value);
    }
    if (anim::Animator* leaves = leavesAnimator.Get()) leaves->SetBool("Appearing", false);
}

void PlayButton::Handles(engine::HandleVisitor& map) {
    map(leavesAnimator);
    map(mainManager);
    map(widgetManager);
    map(levelManager);
    map(intro);
}

}  // namespace ui
