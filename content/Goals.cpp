// The goal chain in the scenes: the goal manager, the banner that shows a goal reached, and the
// two things a reached goal puts on a tile: the caged animal and the diamond it leaves.
#include "content/Goals.h"

#include <memory>
#include <string>

#include "content/Animals.h"
#include "content/Art.h"
#include "content/ContentFolder.h"
#include "content/Hazards.h"
#include "content/ScenePanels.h"
#include "content/Templates.h"
#include "core/PoolManager.h"
#include "host/anim/AnimationClip.h"
#include "host/anim/AnimatorDefinition.h"
#include "host/anim/Skeleton.h"
#include "host/render/DepthGroup.h"
#include "host/render/ParticleEmitter.h"
#include "player/BaseMovement.h"
#include "progress/AnimalDialog.h"
#include "progress/AnimalDiamond.h"
#include "progress/EnchantedAnimal.h"
#include "progress/GoalManager.h"
#include "spawn/SpawnManager.h"

namespace content {

namespace {

using anim::Ease;
using anim::Property;
using engine::SceneObject;

// How big the animal stands in its cage on a side of a tile (the side's hazards are about a
// unit across, the character two), and how fast it runs off once freed.
constexpr float kAnimalFigureScale = 0.7f;
// Its feet a little under the point, so the figure's middle stands on it.
constexpr float kAnimalFeetDrop = -0.62f;
constexpr int kAnimalOrder = kPickupOrder;
constexpr int kCageOrder = kAnimalOrder + 8;  // over every part of the figure
constexpr float kAnimalRadius = 0.6f;
constexpr float kAnimalRunSpeed = 7.f;
constexpr float kCageSize = 1.9f;
constexpr float kGoalGemSize = 1.f;
// One of each is ever out: an animal once per run and goal, its diamond once after it.
constexpr std::int32_t kGoalStock = 2;

// The brambles stand round the animal; opened, they spring apart, drop and fade.
std::shared_ptr<const anim::AnimatorDefinition> CageAnimation() {
    anim::Clip closed;
    closed.Set(Property::Alpha, 1.f);
    anim::Clip open;
    open.Keys(Property::ScaleX, {{0.f, 1.f}, {0.12f, 1.18f, Ease::OutQuad}, {0.5f, 1.35f}});
    open.Keys(Property::ScaleY, {{0.f, 1.f}, {0.12f, 0.86f, Ease::OutQuad}, {0.5f, 0.6f}});
    open.Keys(Property::OffsetY, {{0.f, 0.f}, {0.5f, -0.35f, Ease::InQuad}});
    open.Keys(Property::Alpha, {{0.f, 1.f}, {0.15f, 1.f}, {0.5f, 0.f, Ease::InQuad}});
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->Bool("open", false);
    def->AddState("closed", std::move(closed));
    def->AddState("open", std::move(open));
    def->AddTransition("closed", "open").When("open", true);
    def->AddTransition("open", "closed").When("open", false);
    return def;
}

// The goal-reached banner: pops in, then swells gently for as long as the goal stands reached.
std::shared_ptr<const anim::AnimatorDefinition> GoalReachedAnimation() {
    anim::Clip hidden;
    hidden.Set(Property::Alpha, 0.f);
    hidden.Set(Property::Scale, 0.8f);
    anim::Clip appear;
    appear.TweenFromCurrent(Property::Alpha, 1.f, 0.2f, Ease::OutQuad);
    appear.TweenFromCurrent(Property::Scale, 1.f, 0.32f, Ease::OutBack);
    anim::Clip pulse;
    pulse.Set(Property::Alpha, 1.f);
    pulse.Keys(Property::Scale,
               {{0.f, 1.f}, {0.45f, 1.07f, Ease::InOutSine}, {0.9f, 1.f, Ease::InOutSine}});
    pulse.Keys(Property::Scale,
               {{0.f, 1.f}, {0.45f, 1.25f, Ease::InOutSine}, {0.9f, 1.f, Ease::InOutSine}}, "Icon");
    pulse.Wrap(anim::WrapMode::Loop);
    anim::Clip leave;
    leave.TweenFromCurrent(Property::Alpha, 0.f, 0.25f, Ease::InQuad);
    leave.TweenFromCurrent(Property::Scale, 0.9f, 0.25f, Ease::InQuad);
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->Bool("success", false);
    def->AddState("hidden", std::move(hidden));
    def->AddState("appear", std::move(appear));
    def->AddState("success", std::move(pulse));
    def->AddState("disappear", std::move(leave));
    def->AddTransition("hidden", "appear").When("success", true);
    def->AddTransition("disappear", "appear").When("success", true);
    def->AddTransition("appear", "success").When("success", true).AfterClip();
    def->AddTransition("appear", "disappear").When("success", false);
    def->AddTransition("success", "disappear").When("success", false);
    def->AddTransition("disappear", "hidden").When("success", false).AfterClip();
    return def;
}

// The diamond bobs over its shadow.
std::shared_ptr<const anim::AnimatorDefinition> GemAnimation() {
    anim::Clip bob;
    bob.Keys(Property::OffsetY,
             {{0.f, 0.f}, {0.6f, 0.12f, Ease::InOutSine}, {1.2f, 0.f, Ease::InOutSine}});
    bob.Wrap(anim::WrapMode::Loop);
    auto def = std::make_shared<anim::AnimatorDefinition>();
    def->AddState("bob", std::move(bob));
    return def;
}

void MakeEnchantedAnimal(engine::Engine& e, Templates& templates) {
    SceneObject& t = e.CreateTemplate(std::string(names::kEnchantedAnimal));
    t.AddComponent<engine::CircleShape>(kAnimalRadius);
    auto& mover = t.AddComponent<player::BaseMovement>();
    mover.initialSpeed = mover.speed = kAnimalRunSpeed;
    t.AddComponent<progress::AnimalDialog>().text = "intro";
    auto& animal = t.AddComponent<progress::EnchantedAnimal>();
    animal.animalDiamond = templates.Find(names::kAnimalDiamond);

    // The figure is drawn where the animal stands, its shadow under it.
    t.AddComponent<render::DepthGroup>();
    SceneObject& shadow = e.CreateObject("Shadow", &t);
    shadow.localPosition = {0.f, kAnimalFeetDrop + 0.05f, 0.f};
    shadow.localScale = {0.7f, 0.7f, 1.f};
    shadow.AddComponent<Art>("hero_shadow.svg", kAnimalOrder - 1);
    SceneObject& figure = e.CreateObject("Skeleton", &t);
    figure.localPosition = {0.f, kAnimalFeetDrop, 0.f};
    figure.localScale = {kAnimalFigureScale, kAnimalFigureScale, 1.f};
    animal.skeleton =
        &BuildAnimalFigure(e, figure, AnimalSkins().front(), kAnimalOrder, kStandingLayer);
    // Each goal's animal runs with its own gait.
    for (const progress::Goal& goal : GoalChain())
        animal.figures.try_emplace(goal.skin, AnimalFigure(KnownAnimal(goal.skin)));

    SceneObject& cage = e.CreateObject("Cage", &t);
    cage.AddComponent<Art>("bramble_cage.svg", kCageOrder).SetSize({kCageSize, kCageSize});
    animal.cage = &cage.AddComponent<anim::Animator>(CageAnimation());

    SceneObject& sparks = e.CreateObject("Sparks", &t);
    auto& emitter = sparks.AddComponent<render::ParticleEmitter>();
    emitter.SetSprite("leaf_green.svg");
    emitter.sortingOrder = kEffectOrder;
    emitter.sortingLayer = kFlyingLayer;
    render::BurstSettings& b = emitter.burst;
    b.count = 22;
    b.lifetime = 0.9f;
    b.speedMin = 2.f;
    b.speedMax = 5.5f;
    b.gravity = {0.f, -4.f};
    b.sizeStart = 0.32f;
    b.sizeEnd = 0.1f;
    animal.particles = &emitter;
    templates.Add(t);
}

void MakeAnimalDiamond(engine::Engine& e, Templates& templates) {
    SceneObject& t = e.CreateTemplate(std::string(names::kAnimalDiamond));
    t.AddComponent<render::DepthGroup>();
    t.AddComponent<engine::CircleShape>(kPickupRadius);
    auto& diamond = t.AddComponent<progress::AnimalDiamond>();
    SceneObject& gem = e.CreateObject("Gem", &t);
    gem.AddComponent<Art>("icon_diamond.svg", kPickupOrder).SetSize({kGoalGemSize, kGoalGemSize});
    gem.AddComponent<anim::Animator>(GemAnimation());
    diamond.picture = &gem;
    templates.Add(t);
}

}  // namespace

const std::vector<progress::Goal>& GoalChain() {
    static const std::vector<progress::Goal> chain =
        progress::LoadGoals(ContentFolder() + "/data/Goals.json");
    return chain;
}

progress::GoalManager& AddGoalManager(engine::Engine& e, anim::Animator* cue) {
    SceneObject& holder = e.CreateObject("GoalManager");
    holder.SetActive(false);
    auto& goals = holder.AddComponent<progress::GoalManager>();
    goals.goals = GoalChain();
    goals.goalBarAnimator = cue;
    holder.SetActive(true);
    return goals;
}

anim::Animator* WireGoalReachedCue(panels::ScenePanels& panels) {
    SceneObject* banner = panels.Find("GoalBar", "GoalReached");
    if (banner == nullptr) return nullptr;
    auto& cue = banner->AddComponent<anim::Animator>(GoalReachedAnimation());
    cue.PrepareTargets();  // its parts found now, not when a goal is reached mid-run
    cue.Advance(0.f);      // hidden from the first frame drawn
    return &cue;
}

void BuildGoalTemplates(engine::Engine& e, Templates& templates) {
    MakeAnimalDiamond(e, templates);  // the animal leaves it: made first
    MakeEnchantedAnimal(e, templates);
}

void AddGoalStock(core::PoolManager& pool, const Templates& templates) {
    pool.pool.push_back({kGoalStock, templates.Find(names::kEnchantedAnimal)});
    pool.pool.push_back({kGoalStock, templates.Find(names::kAnimalDiamond)});
}

void SetGoalTemplates(spawn::SpawnManager& spawner, const Templates& templates) {
    spawner.enchantedAnimal = templates.Find(names::kEnchantedAnimal);
}

}  // namespace content
