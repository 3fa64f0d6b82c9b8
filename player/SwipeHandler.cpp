#include "player/SwipeHandler.h"

#include <cmath>

#include "core/Directions.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "host/engine/Engine.h"

namespace player {

void SwipeHandler::Frame() {
    // Every touch acts on the same two points, in the order reported. A touch the interface
    // took (it began on a button or a panel) is not a gesture of the game.
    for (const engine::Touch& touch : engine().input().touches()) {
        if (touch.claimed) continue;
        if (touch.phase == engine::TouchPhase::Began) {
            fingerUpPos = touch.position;
            fingerDownPos = touch.position;
        }
        if (touch.phase == engine::TouchPhase::Moved && !detectSwipeAfterRelease) {
            fingerDownPos = touch.position;
            DetectSwipe();
        }
        if (touch.phase == engine::TouchPhase::Ended) {
            fingerDownPos = touch.position;
            DetectSwipe();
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
    core::EventManager::Broadcast(swipe);
}

}  // namespace player
