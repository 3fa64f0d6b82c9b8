#pragma once

#include <memory>

#include "host/anim/SkeletonData.h"
#include "host/engine/Engine.h"

namespace content {

// Drawing order of the character's parts, over the tiles, hazards and pick-ups.
inline constexpr int kCharacterOrder = 5;

// Gives the character's figure object its parts (the body with the face, the two sprout
// leaves, the feet and the little arms), each where the stock motions expect it, and puts a
// shadow under the character that stays on the ground while the figure hops.
// The character's figure: the stock motions, and the skins the shop sells (until the skin
// shop brings their looks, each skin is the plain figure).
std::shared_ptr<const anim::SkeletonData> CharacterFigure();

void BuildCharacterFigure(engine::Engine& e, engine::SceneObject& character,
                          engine::SceneObject& figure);

}  // namespace content
