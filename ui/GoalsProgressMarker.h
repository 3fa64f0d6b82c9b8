#pragma once

#include "host/engine/Component.h"

namespace ui {

// Marks the goals map's "you are here" badge, so code can find it by type.
class GoalsProgressMarker : public engine::ComponentOf<GoalsProgressMarker> {};

}  // namespace ui
