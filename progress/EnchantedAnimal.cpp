#include "progress/EnchantedAnimal.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "host/engine/Camera.h"
#include "host/engine/Engine.h"
#include "host/engine/Input.h"
#include "player/BaseMovement.h"
#include "player/Player.h"
#include "progress/AnimalDialog.h"
#include "progress/AnimalDiamond.h"
#include "progress/GoalManager.h"
#include "spawn/SpawnManager.h"
#include "ui/AudioManager.h"
#include "ui/DialogManager.h"

namespace progress {

namespace {

struct AnimalRun {
    engine::Vec2 way;
    const char* animation;
};
constexpr AnimalRun kAnimalRuns[] = {{{-1.f, 0.f}, "moveLeft"},
                                     {{1.f, 0.f}, "moveRight"},
                                     {{0.f, 1.f}, "moveUp"},
                                     {{0.f, -1.f}, "moveDown"}};

}  // namespace

void EnchantedAnimal::Created() {
    goalManager = engine().Find<GoalManager>();
    spawnManager = engine().Find<spawn::SpawnManager>();
    dialogManager = engine().Find<ui::DialogManager>();
    audioManager = engine().Find<ui::AudioManager>();
    player = engine().Find<player::Player>();
    dialog = object().GetComponent<AnimalDialog>();
    if (!dialog) dialog = engine().Find<AnimalDialog>();
    baseMovement = object().GetComponent<player::BaseMovement>();
    hits_.reserve(8);
}

void EnchantedAnimal::Handles(engine::HandleVisitor& map) {
    map(skeleton);
    map(particles);
    map(cage);
    map(goalBarAnimator);
    map(animalDiamond);
}

void EnchantedAnimal::OnObjectSpawn() {
    isResqued = false;
    placed_ = true;
    if (player::BaseMovement* mover = baseMovement.Get())
        mover->desiredPosition = object().position().xy();
    // Dressed as the animal of the goal it stands for.
    const GoalManager* goals = goalManager.Get();
    skin_ = goals && goals->currentGoal ? goals->currentGoal->skin : std::string();
    if (anim::Skeleton* figure = skeleton.Get()) {
        if (auto it = figures.find(skin_); it != figures.end() && it->second)
            figure->data = it->second;
        if (!skin_.empty() && figure->data && figure->data->FindSkin(skin_)) figure->SetSkin(skin_);
        figure->ResetToSetupPose();
        figure->SetAnimation(0, "idle", true);
    }
}

void EnchantedAnimal::Disabled() {
    // Given back still caged: the tile it stood on is left behind.
    if (placed_ && !isResqued)
        if (GoalManager* goals = goalManager.Get()) goals->OnAnimalMissed();
    placed_ = false;
}

bool EnchantedAnimal::HitsCollider(engine::Vec2 screenPx) {
    const engine::Camera* camera = engine().mainCamera();
    if (camera == nullptr) return false;
    // The camera faces the play plane: the ray along its view is the point itself.
    const engine::Vec2 at = camera->ScreenToWorld(screenPx).xy();
    hits_.clear();
    engine().contacts().ShapesAt(at, hits_);
    return !hits_.empty();
}

void EnchantedAnimal::Frame() {
    const engine::Input& in = engine().input();
    // A touch the interface took (a button over the tile) frees nothing.
    if (in.touchCount() > 0 && !isResqued) {
        const engine::Touch& first = in.touch(0);
        if (first.phase == engine::TouchPhase::Began && !first.claimed &&
            HitsCollider(first.position))
            ResqueAnimal();
    }
    if (in.PointerWentDown() && !isResqued && !in.PointerClaimed() &&
        HitsCollider(in.pointerPosition()))
        ResqueAnimal();
    // A pad has no point to tap: its A is the tap on the tiles, unless a popup holds the game
    // (A is then that popup's).
    if (in.ActionDown(engine::Action::Confirm) && !isResqued && engine().time().scale() > 0.f)
        ResqueAnimal();
}

std::string EnchantedAnimal::DialogName() const {
    const ui::DialogManager* dialogs = dialogManager.Get();
    const std::string own = "intro_" + skin_;
    if (!skin_.empty() && dialogs && dialogs->mappedDialogs.count(own)) return own;
    return "intro";
}

void EnchantedAnimal::ResqueAnimal() {
    isResqued = true;
    const GoalManager* goals = goalManager.Get();
    reward_ = goals && goals->currentGoal && !goals->isAllFinished
                  ? goals->currentGoal->diamondsReward
                  : -1;
    if (render::ParticleEmitter* sparks = particles.Get()) sparks->Burst();
    if (ui::AudioManager* audio = audioManager.Get()) audio->Play("Rescue");
    if (anim::Animator* brambles = cage.Get()) brambles->SetBool("open", true);
    core::Events::GoalCompetedEvent.quest = nullptr;
    core::Events::GoalCompetedEvent.newQuest = nullptr;
    core::EventManager::Broadcast(core::Events::GoalCompetedEvent);
    if (anim::Skeleton* figure = skeleton.Get()) figure->SetAnimation(0, "ressurection", false);
    // No hop until the animal has greeted and run: the next fill would take it away first (the
    // tap may also have been the start of a swipe).
    holdsInput_ = false;
    if (player::Player* hero = player.Get(); hero && hero->canHandleInput) {
        hero->canHandleInput = false;
        holdsInput_ = true;
    }
    StartSequence(Rescue());
}

engine::Sequence EnchantedAnimal::Rescue() {
    co_await engine::Wait(0.4f);
    // The dialog pauses the game: the next wait lasts until it has closed.
    if (ui::DialogManager* dialogs = dialogManager.Get()) dialogs->ShowDialog(DialogName());
    co_await engine::Wait(0.4f);
    const engine::Vec2 here = object().position().xy();
    const player::Player* runner = player.Get();
    const engine::Vec2 from = runner ? runner->object().position().xy() : here;
    const engine::Vec2 direction = engine::Normalized(here - from);
    if (anim::Skeleton* figure = skeleton.Get())
        for (const AnimalRun& run : kAnimalRuns)
            if (direction == run.way) {
                figure->SetAnimation(0, run.animation, false);
                break;
            }
    if (player::BaseMovement* mover = baseMovement.Get())
        mover->desiredPosition = here + direction * kRunDistance;
    // Its thanks stay where it stood. A goal completed already (the chain finished) leaves none.
    const engine::SceneObject* gem = animalDiamond.Get();
    if (gem && spawnManager && reward_ >= 0)
        if (engine::SceneObject* left = spawnManager->SpawnAt(*gem, here))
            if (auto* diamond = left->GetComponent<AnimalDiamond>())
                diamond->diamondsReward = reward_;
    if (player::Player* hero = player.Get(); hero && holdsInput_ && !hero->isDead)
        hero->canHandleInput = true;
    holdsInput_ = false;
    co_await engine::Wait(0.6f);
}

}  // namespace progress
