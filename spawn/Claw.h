#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/IPooledObject.h"
#include "host/engine/Component.h"

namespace spawn {

// A claw that comes out of the ground wearing one of its skeleton's skins, drawn at random each
// time it is handed out. Until claws have a skeleton, a skin is the name of the sprite the
// object's sprite view shows.
class Claw : public engine::ComponentOf<Claw>, public core::IPooledObject {
  public:
    // The skeleton's skins to choose from, and what it shows now: skin and the animation on
    // track 0.
    std::vector<std::string> skins;
    std::string skin;
    std::string_view animation;
    bool animationLoops = false;

    void OnObjectSpawn() override;
};

}  // namespace spawn
