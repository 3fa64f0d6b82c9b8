#include "content/GameScenes.h"

#include "content/Art.h"
#include "content/Sounds.h"
#include "content/Templates.h"
#include "content/World.h"
#include "host/engine/Engine.h"
#include "player/CameraViewportHandler.h"
#include "player/CameraZoom.h"
#include "player/FollowingCamera.h"
#include "player/MainMenuCamera.h"
#include "player/MenuCamera.h"
#include "player/ScaleToFitScreen.h"
#include "progress/MainManager.h"
#include "run/LevelManager.h"
#include "run/LoadingScreenManager.h"
#include "ui/AudioManager.h"
#include "ui/WidgetManager.h"

namespace content {

namespace {

engine::SceneObject& MenuCamera(engine::Engine& e) {
    engine::SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetActive(false);
    cam.localPosition = {0.f, 0.f, -10.f};
    cam.AddComponent<engine::Camera>();
    auto& fit = cam.AddComponent<player::CameraViewportHandler>();
    fit.UnitsSize = 19.2f;  // the menu art is 10.8 x 19.2 units
    fit.constraint = player::CameraViewportHandler::Constraint::Portrait;
    cam.AddComponent<player::MenuCamera>();
    cam.SetActive(true);
    return cam;
}

void Backdrop(engine::Engine& e, const char* sprite) {
    engine::SceneObject& bg = e.CreateObject("Background");
    bg.AddComponent<Art>(sprite, -100);
    bg.AddComponent<player::ScaleToFitScreen>();
}

void BuildLoading(engine::Engine& e) {
    EnsureLastingObjects(e);
    MenuCamera(e);
    Backdrop(e, "menu_background");
    engine::SceneObject& flow = e.CreateObject("LoadingScreen");
    auto& loader = flow.AddComponent<run::LevelManager>();
    flow.AddComponent<run::LoadingScreenManager>().levelManager = &loader;
    e.CreateObject("Screens").AddComponent<ui::WidgetManager>();
}

void BuildMainMenu(engine::Engine& e) {
    EnsureLastingObjects(e);
    engine::SceneObject& cam = MenuCamera(e);
    auto& scroll = cam.AddComponent<player::MainMenuCamera>();
    scroll.contentTop = 9.6f;
    scroll.contentBottom = -9.6f;
    Backdrop(e, "menu_background");
    AddSwipeInput(e);
    e.CreateObject("LevelManager").AddComponent<run::LevelManager>();
    e.CreateObject("Screens").AddComponent<ui::WidgetManager>();
}

void BuildGame(engine::Engine& e) {
    EnsureLastingObjects(e);
    BuildGameWorld(e, TemplatesFor(e));
    engine::SceneObject& cam = e.CreateObject("Main Camera");
    cam.SetActive(false);
    cam.localPosition = {0.f, 0.f, -10.f};
    cam.AddComponent<engine::Camera>();
    auto& fit = cam.AddComponent<player::CameraViewportHandler>();
    fit.UnitsSize = player::CameraZoom::kWideUnits;
    fit.constraint = player::CameraViewportHandler::Constraint::Landscape;
    cam.AddComponent<player::CameraZoom>().cameraHandler = &fit;
    cam.AddComponent<player::FollowingCamera>().speed = 0.2f;
    cam.SetActive(true);
    AddSwipeInput(e);
    e.CreateObject("LevelManager").AddComponent<run::LevelManager>();
    e.CreateObject("Screens").AddComponent<ui::WidgetManager>();
}

}  // namespace

void EnsureLastingObjects(engine::Engine& e) {
    if (e.Find<progress::MainManager>() != nullptr) return;
    // The sounds first: the game state's set-up starts the music.
    engine::SceneObject& sounds = e.CreateObject("AudioManager");
    sounds.SetActive(false);
    sounds.KeepAcrossScenes();
    AddSounds(sounds.AddComponent<ui::AudioManager>());
    sounds.SetActive(true);
    progress::CreateGameStateObject(e);
}

std::string RegisterGameScenes(engine::Engine& e) {
    e.scenes().Register(std::string(kLoadingScene), BuildLoading);
    e.scenes().Register(std::string(kMainMenuScene), BuildMainMenu);
    e.scenes().Register(std::string(kGameScene), BuildGame);
    return std::string(kLoadingScene);
}

}  // namespace content
