#pragma once

#include "host/engine/Component.h"

namespace player {

// Marks the camera of a menu scene; it has no behaviour of its own.
class MenuCamera : public engine::ComponentOf<MenuCamera> {};

}  // namespace player
