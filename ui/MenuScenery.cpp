#include "ui/MenuScenery.h"

#include <cmath>

#include "host/engine/Engine.h"
#include "host/engine/Motion.h"
#include "progress/MainManager.h"

namespace ui {

void MenuScenery::FirstFrame() {
    anim::Skeleton* hero = figure.Get();
    if (hero == nullptr) return;
    WearCurrentSkin(*hero);
    hero->SetAnimation(0, "idle", true);
}

void MenuScenery::WearCurrentSkin(anim::Skeleton& hero) {
    const auto* state = engine().Find<progress::MainManager>();
    if (state == nullptr || !state->currentSkin || *state->currentSkin == skinTried_) return;
    // Remembered even when unknown, so a bad name is logged once and not every frame.
    skinTried_ = *state->currentSkin;
    hero.SetSkin(skinTried_);
}

void MenuScenery::Frame() {
    // The skin shop is a panel over this menu: a skin bought or worn there shows at once.
    if (anim::Skeleton* hero = figure.Get()) WearCurrentSkin(*hero);
    const float dt = engine().time().frameDelta();
    time_ += dt;
    const float span = top - bottom;
    // A calmer screen: leaves fall straight and the plants stand still.
    const bool still = engine::ReducedMotion();
    for (Drifter& d : leaves) {
        engine::SceneObject* leaf = d.leaf.Get();
        if (leaf == nullptr) continue;
        engine::Vec3& p = leaf->localPosition;
        p.y -= d.fallSpeed * dt;
        if (p.y < bottom) p.y += span;
        const float sway = still ? 0.f : std::sin(time_ * d.swayRate + d.phase);
        p.x = d.baseX + d.swayWidth * sway;
        // A leaf rocks as it swings, and turns slowly over as it falls.
        leaf->localEulerAngles.z =
            still ? 0.f : 25.f * sway + d.spinRate * std::sin(time_ * 0.3f + d.phase);
    }
    for (Swayer& s : plants) {
        engine::SceneObject* plant = s.plant.Get();
        if (plant == nullptr) continue;
        const float wave = still ? 0.f : std::sin(time_ * s.rate + s.phase);
        plant->localEulerAngles.z = s.degrees * wave;
        if (s.pulse != 0.f || still) {
            const float scale = 1.f + s.pulse * wave;
            plant->localScale = {scale, scale, 1.f};
        }
    }
}

void MenuScenery::Handles(engine::HandleVisitor& map) {
    map(figure);
    for (Drifter& d : leaves) map(d.leaf);
    for (Swayer& s : plants) map(s.plant);
}

}  // namespace ui
