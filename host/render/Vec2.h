#pragma once

#include "host/engine/Math.h"

namespace render {

using engine::Vec2;

}  // namespace render
