#pragma once

#include "host/engine/Component.h"
#include "host/engine/Handle.h"

namespace player {
class Player;
}

namespace pickups {

// Keeps its object at the main camera's viewport coordinates of the character (0 to 1 across
// the view), for interface effects that track the character on screen.
class Collect : public engine::ComponentOf<Collect> {
  public:
    engine::Handle<player::Player> player;

  protected:
    void FirstFrame() override;
    void Frame() override;
};

}  // namespace pickups
