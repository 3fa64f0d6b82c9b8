#pragma once

#include "host/engine/Component.h"

namespace pickups {

// Marks a template as a pick-up drawn at random; it has no behaviour of its own.
class RandomCollectable : public engine::ComponentOf<RandomCollectable> {};

}  // namespace pickups
