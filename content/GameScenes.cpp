/*
 * Builds the loading and main menu scenes, registers them along with the game scene, and creates
 * the objects that live across scenes. Both builders here, like the game scene's, begin with
 * EnsureLastingObjects, so whichever scene is built first supplies those objects. Both also share
 * one camera set-up and pass the leaves animator from their screens to a LevelManager.
 */
#include "content/GameScenes.h"

#include "content/Ads.h"
#include "content/ContentFolder.h"
#include "content/GameLocalization.h"
#include "content/GameScene.h"
#include "content/Goals.h"
#include "content/MenuSceneryBuilder.h"
#include "content/Screens.h"
#include "content/Skins.h"
#include "content/Sounds.h"
#include "content/World.h"
#include "host/engine/Engine.h"
#include "player/CameraViewportHandler.h"
#include "player/MainMenuCamera.h"
#include "player/MenuCamera.h"
#include "progress/MainManager.h"
#include "progress/QuestManager.h"
#include "run/LevelManager.h"
#include "run/LoadingScreenManager.h"
#include "run/MainMenuLevel.h"
#include "run/RunRecorder.h"
#include "ui/AudioManager.h"

namespace content {

namespace {

// The camera is switched on only after its size and constraint are set, so nothing on it starts
// with the defaults. Callers get it already active, and what they add later joins a live object.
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

void BuildLoading(engine::Engine& e) {
    EnsureLastingObjects(e);
    MenuCamera(e);
    AddMenuBackdrop(e);
    SceneScreens screens = BuildLoadingScreens(e);
    engine::SceneObject& flow = e.CreateObject("LoadingScreenManager");
    auto& loader = flow.AddComponent<run::LevelManager>();
    loader.leavesAnimator = screens.leaves;
    flow.AddComponent<run::LoadingScreenManager>().levelManager = &loader;
}

void BuildMainMenu(engine::Engine& e) {
    EnsureLastingObjects(e);
    engine::SceneObject& cam = MenuCamera(e);
    auto& scroll = cam.AddComponent<player::MainMenuCamera>();
    // The menu's art spans the view exactly, so it stays; a taller menu would scroll.
    scroll.contentTop = 9.6f;
    // With the top at 9.6 the content is 19.2 units tall, the same as the camera's UnitsSize,
    // which leaves no distance to scroll.
    scroll.contentBottom = -9.6f;
    AddMenuScenery(e);
    AddSwipeInput(e);
    SceneScreens screens = BuildMainMenuScreens(e);
    AddGoalManager(e);
    engine::SceneObject& level = e.CreateObject("MainMenuLevel");
    // Kept off until both components have their leaves animator, so neither starts without it.
    level.SetActive(false);
    level.AddComponent<run::LevelManager>().leavesAnimator = screens.leaves;
    level.AddComponent<run::MainMenuLevel>().levelTransition = screens.leaves;
    level.SetActive(true);
    // The game state's first set-up uncovers the menu if it runs after the menu opened.
    if (auto* state = e.Find<progress::MainManager>())
        state->levelTransition = &screens.leaves->object();
}

}  // namespace

void EnsureLastingObjects(engine::Engine& e) {
    // Each piece on its own: a tool or a test may have made the game state itself.
    if (e.Find<ui::AudioManager>() == nullptr) {
        // The sounds before the game state: its set-up starts the music.
        engine::SceneObject& sounds = e.CreateObject("AudioManager");
        sounds.SetActive(false);
        sounds.KeepAcrossScenes();
        AddSounds(sounds.AddComponent<ui::AudioManager>());
        sounds.SetActive(true);
    }
    // This does its own check for a live instance. The first call also loads the assists and the
    // control bindings, so they are in place before the game state is made below.
    EnsureLocalization(e);
    // The limits, quests and recorder go only on a state created here; one that already exists is
    // left as it is.
    if (e.Find<progress::MainManager>() == nullptr) {
        progress::MainManager& state = progress::CreateGameStateObject(e);
        state.recordLimits = SavedRecordLimits();
        AddQuests(state.object());
        run::AddRunRecorder(state.object());
    }
    EnsureAdsObject(e);
}

progress::RecordLimits SavedRecordLimits() {
    progress::RecordLimits limits;
    limits.goalCount = static_cast<std::int32_t>(GoalChain().size());
    for (const auto& skin : SkinCatalogue()) limits.skins.push_back(skin.name);
    limits.maps = MapIds();
    // The first of each is owned from the first launch.
    if (!limits.skins.empty()) limits.starterSkin = limits.skins.front();
    if (!limits.maps.empty()) limits.starterMap = limits.maps.front();
    return limits;
}

// An object that already has a QuestManager is left alone, so a repeated call neither adds a
// second one nor reads the file again.
void AddQuests(engine::SceneObject& gameState) {
    if (gameState.GetComponent<progress::QuestManager>()) return;
    gameState.AddComponent<progress::QuestManager>().UseCatalogue(
        progress::LoadQuestCatalogue(ContentFolder() + "/data/Quests.json"));
}

// The scene builders are only handed over here, but RegisterGameScene reads the spawn chances at
// once, so the content has to be reachable by now.
std::string RegisterGameScenes(engine::Engine& e) {
    e.scenes().Register(std::string(kLoadingScene), BuildLoading);
    e.scenes().Register(std::string(kMainMenuScene), BuildMainMenu);
    RegisterGameScene(e);
    return std::string(kLoadingScene);
}

}  // namespace content
