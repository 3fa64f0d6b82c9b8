#pragma once

#include "host/engine/Color.h"

namespace render {

// The drawing layer speaks the engine's colour.
using Color = engine::Color;
using engine::Lerp;

}  // namespace render
