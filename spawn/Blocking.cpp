/*
 * Calls BackToCenter on the player component of a touching object named "Player".
 */
#include "spawn/Blocking.h"

#include "player/Player.h"

namespace spawn {

void Blocking::ContactBegins(engine::SceneObject& other) {
    if (other.name != "Player") return;
    if (auto* p = other.GetComponent<player::Player>()) p->BackToCenter();
}

}  // namespace spawn
