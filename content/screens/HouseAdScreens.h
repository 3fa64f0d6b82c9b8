#pragma once

#include <vector>

#include "host/engine/Engine.h"

namespace content {

struct HouseAdCardData;

// The house ads' canvas, over everything and kept across scenes: the full-screen card
// (HouseAdCard.cpp) and the banner strip (HouseAdBanner.cpp), driven by a HouseAdScreen.
void BuildHouseAdScreens(engine::Engine& e, engine::SceneObject& owner,
                         const std::vector<HouseAdCardData>& cards);

}  // namespace content
