/*
 * Puts together the scene a run is played in and registers its builder. The main objects start
 * switched off, get their components and are linked to each other by pointers, then are all
 * started by one call near the end. One set of templates supplies the pool, the spawner and the
 * hop's dust. The screens are built midway, because the run and tutorial objects take pointers
 * from them.
 */
#include "content/GameScene.h"

#include "content/Art.h"
#include "content/Character.h"
#include "content/GameScenes.h"
#include "content/Goals.h"
#include "content/Hazards.h"
#include "content/Screens.h"
#include "content/Skins.h"
#include "content/Spawning.h"
#include "content/Templates.h"
#include "content/World.h"
#include "content/screens/Tutorial.h"
#include "core/PoolManager.h"
#include "host/anim/Skeleton.h"
#include "host/anim/SkeletonData.h"
#include "pickups/AbilityManager.h"
#include "pickups/Shield.h"
#include "player/BaseMovement.h"
#include "player/CameraViewportHandler.h"
#include "player/CameraZoom.h"
#include "player/FollowingCamera.h"
#include "player/Player.h"
#include "player/ScaleToFitScreen.h"
#include "progress/MainManager.h"
#include "run/DeathMoment.h"
#include "run/GameFlowManager.h"
#include "run/GameLevel.h"
#include "run/LevelManager.h"
#include "spawn/SpawnAssets.h"
#include "spawn/SpawnManager.h"
#include "ui/TutorialManager.h"
#include "ui/WidgetManager.h"
#include "world/TileManager.h"

namespace content {
namespace {

// Every object made here has to be in the ActivateTogether list at the end of BuildGameScene; one
// left out stays off, as nothing else here switches it on.
engine::SceneObject& Root(engine::Engine& e, const char* name) {
    engine::SceneObject& o = e.CreateObject(name);
    o.SetActive(false);  // started together with the rest of the scene
    return o;
}

void BuildGameScene(engine::Engine& e, const spawn::SpawnChancesRecords& chances) {
    EnsureLastingObjects(e);
    const Templates& templates = TemplatesFor(e);
    GameWorld world = BuildGameWorld(e, templates);
    AddSpawnStock(*world.pool, templates);

    engine::SceneObject& playerObject = Root(e, "Player");
    playerObject.AddComponent<engine::CircleShape>(kPlayerRadius);
    auto& mover = playerObject.AddComponent<player::BaseMovement>();
    mover.initialSpeed = mover.speed = kPlayerSpeed;
    auto& hero = playerObject.AddComponent<player::Player>();
    auto& abilities = playerObject.AddComponent<pickups::AbilityManager>();
    engine::SceneObject& figure = e.CreateObject("Skeleton", &playerObject);
    BuildCharacterFigure(e, playerObject, figure);
    hero.skeleton = &figure.AddComponent<anim::Skeleton>(CharacterFigure());
    hero.dustParticles = templates.Find(names::kHopDust);
    // After the ability manager, whose new-phase count it reads.
    playerObject.AddComponent<pickups::Shield>();
    AbilityEffects effects = AddAbilityEffects(e, playerObject);
    // The ability manager was added before its effects existed, so these pointers are filled in
    // afterwards, while the player object is still inactive.
    abilities.magnet = effects.magnet;
    abilities.shield = effects.shield;

    engine::SceneObject& spawnerObject = Root(e, "SpawnManager");
    auto& spawner = spawnerObject.AddComponent<spawn::SpawnManager>();
    SetSpawnTemplates(spawner, templates);
    spawner.tileManager = world.tileManager;
    spawner.veryEasyChances = chances.veryEasyChances;
    spawner.easyChances = chances.easyChances;
    spawner.mediumChances = chances.mediumChances;
    spawner.hardChances = chances.hardChances;
    spawner.ultraHardChances = chances.ultraHardChances;

    // The screens are on before the rest starts, so every component finds them at creation.
    SceneScreens screens = BuildGameScreens(e);
    // The scene needs a widget manager from BuildGameScreens; the goal bar and the panels are
    // optional and are checked for null further down.
    ui::WidgetManager& widgets = *screens.widgets;

    engine::SceneObject& cameraObject = Root(e, "Main Camera");
    cameraObject.localPosition = {0.f, 0.f, -10.f};
    cameraObject.AddComponent<engine::Camera>();
    auto& fit = cameraObject.AddComponent<player::CameraViewportHandler>();
    fit.UnitsSize = kGameViewUnits;
    // kGameViewUnits is a width, hence Landscape; the menu's camera gives a height and uses
    // Portrait.
    fit.constraint = player::CameraViewportHandler::Constraint::Landscape;
    cameraObject.AddComponent<player::CameraZoom>().cameraHandler = &fit;
    cameraObject.AddComponent<player::FollowingCamera>().speed = kCameraFollowSpeed;
    // Where collected stars fly: the camera's first child, under the stars counter at the top
    // left of the wide view.
    e.CreateObject("CoinPoint", &cameraObject).localPosition = kCoinPointOffset;
    // The forest floor behind the tiles, carried along with the view.
    engine::SceneObject& backdrop = e.CreateObject("Backdrop", &cameraObject);
    // The camera sits at z -10, so a local z of 10 puts the backdrop at world z 0.
    backdrop.localPosition = {0.f, 0.f, 10.f};
    backdrop.AddComponent<Art>("game_backdrop", kBackdropOrder, kBackdropLayer);
    backdrop.AddComponent<player::ScaleToFitScreen>();

    engine::SceneObject& runObject = Root(e, "GameFlowManager");
    auto& loader = runObject.AddComponent<run::LevelManager>();
    loader.leavesAnimator = screens.leaves;
    auto& level = runObject.AddComponent<run::GameLevel>();
    level.leavesAnimator = screens.leaves;
    // Without a goal bar the level keeps its default animator pointer; a bar that has no Animator
    // gives it null.
    if (engine::SceneObject* bar = widgets.GoalBar.Get())
        level.goalBarAnimator = bar->GetComponent<anim::Animator>();
    auto& flow = runObject.AddComponent<run::GameFlowManager>();
    flow.delayBeforeEndGameScreen = kDelayBeforeEndGameScreen;
    flow.startPriceForHeart = kStartPriceForHeart;
    flow.delayAfterRessurecting = kDelayAfterRessurecting;
    flow.widgetManager = &widgets;
    flow.leavesAnimator = screens.leaves;
    // The screens were built before the flow and the loader existed, so their links are made only
    // here, once everything they refer to has been created.
    ConnectGameScreens(screens, flow, loader, abilities);
    runObject.AddComponent<run::DeathMoment>().mark = &BuildDeathMark(e, runObject);

    // Made after the character, so the character reads this frame's keys first: a key that
    // ends a lesson does not move the hero as well.
    engine::SceneObject& tutorialObject = Root(e, "TutorialManager");
    ConnectTutorial(widgets, tutorialObject.AddComponent<ui::TutorialManager>());

    // The cue is null when there are no panels or when they hold no banner. AddGoalManager
    // switches its own object on, so the goal manager is already live when the objects below
    // start.
    AddGoalManager(e, screens.panels ? WireGoalReachedCue(*screens.panels) : nullptr);
    e.ActivateTogether({&playerObject, &spawnerObject, &cameraObject, &runObject, &tutorialObject});
    AddSwipeInput(e);
}

}  // namespace

void RegisterGameScene(engine::Engine& e) {
    spawn::SpawnChancesRecords chances =
        spawn::LoadSpawnChancesRecords(SpawnDataDir() + "/SpawnChances.json");
    // The chances are a local, so the lambda keeps its own copy; a reference would dangle once
    // this function returns. The name has to stay equal to kGameScene.
    e.scenes().Register("Game",
                        [chances](engine::Engine& engine) { BuildGameScene(engine, chances); });
}

}  // namespace content
