#include "spawn/Trap.h"

#include "host/engine/Motion.h"
#include "player/BaseMovement.h"
#include "player/Player.h"

namespace spawn {

void Trap::FirstFrame() {
    player = engine().Find<player::Player>();
    camera = engine().mainCamera();
    health = 100.f;
    if (camera) initialCameraSize = camera->size;
}

int Trap::TapsThisFrame() const {
    const engine::Input& in = engine().input();
    int taps = in.KeyDown(engine::Key::Space) || in.ActionDown(engine::Action::Confirm) ? 1 : 0;
    // A touch screen has no Space key: every touch that begins is a tap.
    for (const engine::Touch& t : in.touches())
        if (t.phase == engine::TouchPhase::Began) ++taps;
    return taps;
}

void Trap::Frame() {
    if (!active) return;
    // A calmer screen keeps the camera still while the character struggles.
    engine::Camera* cam = engine::ReducedMotion() ? nullptr : camera.Get();
    // Under a popup that stopped time, a tap is the popup's, not a pull at the trap.
    if (engine().time().scale() == 0.f) return;
    if (cam && cam->size >= 8.f) cam->size -= 12.f * engine().time().physicsDelta();
    for (int taps = TapsThisFrame(); taps > 0; --taps) {
        health -= healthPerTap;
        if (cam && cam->size <= initialCameraSize) cam->size += 0.5f;
    }
    if (health <= 0.f) Release();
}

void Trap::Release() {
    if (engine::SceneObject* p = particles.Get()) {
        p->SetActive(false);
        p->SetActive(true);
    }
    active = false;
    if (engine::Camera* cam = camera.Get(); cam && !engine::ReducedMotion()) cam->size = 13.5f;
    if (player::Player* p = player.Get()) {
        p->inTrap = false;
        // Run on the character: it must move on even if the trap is given back meanwhile.
        p->StartGoToNextTile(0.f);
    }
}

void Trap::ContactBegins(engine::SceneObject& other) {
    if (other.name != "Player") return;
    active = true;
    if (player::Player* p = player.Get()) {
        p->inTrap = true;
        // Caught: the character stops where it touched the trap.
        if (p->baseMovement) p->baseMovement->StopMovement();
    }
}

void Trap::ContactEnds(engine::SceneObject& other) {
    if (other.name != "Player") return;
    const bool stillHolding = active;
    active = false;
    health = 100.f;
    player::Player* p = player.Get();
    if (!p) return;
    p->inTrap = false;
    // The trap went away while it held the character (given back to the pool): let the
    // character go on rather than leave it standing between tiles.
    if (stillHolding && !p->isDead) p->StartGoToNextTile(0.f);
}

}  // namespace spawn
