#include "player/SwipeHandler.h"

#include <cmath>

#include "core/Assists.h"
#include "core/Directions.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "host/engine/Engine.h"
#include "player/Player.h"
#include "progress/EnchantedAnimal.h"
#include "ui/TutorialManager.h"

namespace player {

void SwipeHandler::Frame() {
    // Every touch acts on the same two points, in the order reported. A touch the interface
    // took (it began on a button or a panel) is not a gesture of the game.
    for (const engine::Touch& touch : engine().input().touches()) {
        if (touch.claimed) continue;
        if (touch.phase == engine::TouchPhase::Began) {
            fingerUpPos = touch.position;
            fingerDownPos = touch.position;
            swiped_ = false;
            tapTaken_ = TapTakenElsewhere(touch.position);
        }
        if (touch.phase == engine::TouchPhase::Moved && !detectSwipeAfterRelease) {
            fingerDownPos = touch.position;
            DetectSwipe();
        }
        if (touch.phase == engine::TouchPhase::Ended) {
            fingerDownPos = touch.position;
            DetectSwipe();
            if (!swiped_ && !tapTaken_ && core::CurrentAssists().tapToHop &&
                !TapTakenElsewhere(touch.position))
                HopTowards(touch.position);
        }
    }
}

float SwipeHandler::VerticalMoveValue() const {
    return std::fabs(fingerDownPos.y - fingerUpPos.y);
}

float SwipeHandler::HorizontalMoveValue() const {
    return std::fabs(fingerDownPos.x - fingerUpPos.x);
}

void SwipeHandler::DetectSwipe() {
    const float dy = fingerDownPos.y - fingerUpPos.y;
    const float dx = fingerDownPos.x - fingerUpPos.x;
    const float a = std::fabs(dy);
    const float b = std::fabs(dx);
    core::SwipeEvent& swipe = core::Events::SwipeEvent;
    if (a > SWIPE_THRESHOLD && a > b) {
        swipe.distance = a;
        swipe.direction = dy > 0.f ? core::Directions::up : core::Directions::down;
    } else if (b > SWIPE_THRESHOLD && b > a) {
        swipe.distance = b;
        swipe.direction = dx > 0.f ? core::Directions::right : core::Directions::left;
    } else {
        return;
    }
    fingerUpPos = fingerDownPos;
    swiped_ = true;
    core::EventManager::Broadcast(swipe);
}

bool SwipeHandler::TapTakenElsewhere(engine::Vec2 at) {
    // Stopped time belongs to a popup, a dialog or the pause; a lesson waits for this very
    // hop, so its hold alone leaves the tap to us.
    for (const std::string& hold : engine().time().holds())
        if (hold != ui::TutorialManager::kHold) return true;
    if (const Player* p = engine().Find<Player>(); p && p->inTrap) return true;
    progress::EnchantedAnimal* animal = engine().Find<progress::EnchantedAnimal>();
    return animal && !animal->isResqued && animal->object().activeInHierarchy() &&
           animal->HitsCollider(at);
}

void SwipeHandler::HopTowards(engine::Vec2 at) {
    const float halfW = 0.5f * static_cast<float>(engine().screenWidth());
    const float halfH = 0.5f * static_cast<float>(engine().screenHeight());
    if (halfW <= 0.f || halfH <= 0.f) return;
    // Only a run has a character to hop; the menu's camera also hears swipes.
    if (engine().Find<Player>() == nullptr) return;
    // Measured against the screen's half sizes, so a tall screen's sides count as much as its
    // top and bottom: the diagonals split it into the four sides.
    const float dx = (at.x - halfW) / halfW;
    const float dy = (at.y - halfH) / halfH;
    const float ax = std::fabs(dx);
    const float ay = std::fabs(dy);
    if (ax < kTapDeadZone && ay < kTapDeadZone) return;
    core::SwipeEvent& swipe = core::Events::SwipeEvent;
    swipe.distance = 0.f;
    if (ay > ax)
        swipe.direction = dy > 0.f ? core::Directions::up : core::Directions::down;
    else
        swipe.direction = dx > 0.f ? core::Directions::right : core::Directions::left;
    core::EventManager::Broadcast(swipe);
}

}  // namespace player
