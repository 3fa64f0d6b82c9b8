#pragma once

#include "host/engine/Component.h"

namespace spawn {

// Marks a template as a hazard; it has no behaviour of its own.
class Enemy : public engine::ComponentOf<Enemy> {};

}  // namespace spawn
