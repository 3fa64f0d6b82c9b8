/*
 * Turns vertical swipes into a clamped target height and eases the camera to it. OnSwipeEvent only
 * writes desiredPosition and Frame does the moving; both stop early when ScrollRange finds no
 * camera or no room. FirstFrame makes the starting position the target, so the camera has nowhere
 * to go before a swipe.
 */
#include "player/MainMenuCamera.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "host/engine/Camera.h"
#include "host/engine/Engine.h"

namespace player {

void MainMenuCamera::Created() {
    core::EventManager::AddListener(this, &MainMenuCamera::OnSwipeEvent);
    subscribed_ = true;
}

void MainMenuCamera::Destroyed() {
    if (subscribed_) core::EventManager::RemoveListener(this, &MainMenuCamera::OnSwipeEvent);
    subscribed_ = false;
}

void MainMenuCamera::FirstFrame() {
    desiredPosition = object().position().xy();
}

bool MainMenuCamera::ScrollRange(float& minY, float& maxY) const {
    const engine::Camera* cam = object().GetComponent<engine::Camera>();
    if (cam == nullptr) return false;
    // With content from -10 to 10 and a camera size of 5, y may run from -5 to 5.
    minY = contentBottom + cam->size;
    maxY = contentTop - cam->size;
    return maxY > minY;
}

void MainMenuCamera::OnSwipeEvent(core::SwipeEvent& evt) {
    float minY = 0.f, maxY = 0.f;
    if (!ScrollRange(minY, maxY)) return;
    const engine::Camera* cam = object().GetComponent<engine::Camera>();
    const int screenH = engine().screenHeight();
    // Swipes are measured in pixels; the view moves by as much world as the finger crossed.
    const float unitsPerPixel = screenH > 0 ? 2.f * cam->size / static_cast<float>(screenH) : 0.f;
    // At size 5 on a screen 1000 pixels high, a 300 pixel swipe asks for 3 units, counted from
    // where the camera is now.
    const float distance = evt.distance * unitsPerPixel;
    const engine::Vec2 at = object().position().xy();
    if (evt.direction == engine::Vec2{0.f, 1.f})
        desiredPosition = {at.x, at.y + distance};
    else if (evt.direction == engine::Vec2{0.f, -1.f})
        desiredPosition = {at.x, at.y - distance};
    else
        return;
    desiredPosition.y = std::clamp(desiredPosition.y, minY, maxY);
}

void MainMenuCamera::Frame() {
    float minY = 0.f, maxY = 0.f;
    if (!ScrollRange(minY, maxY)) return;
    const engine::Vec3 at = object().position();
    // Real time: the menu scrolls the same whatever the game's time scale.
    const float keep = std::exp(-easing * engine().time().realDelta());
    float y = desiredPosition.y + (at.y - desiredPosition.y) * keep;
    // The exponential only approaches its target, so the last thousandth is closed in one go.
    if (std::abs(y - desiredPosition.y) < 1e-3f) y = desiredPosition.y;
    object().SetPosition({at.x, y, at.z});
}

}  // namespace player
