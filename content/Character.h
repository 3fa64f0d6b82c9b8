#pragma once

#include <memory>
#include <string_view>

#include "host/anim/SkeletonData.h"
#include "host/engine/Engine.h"

namespace content {

class Templates;

namespace names {
// The puff of dust a hop kicks up at the character's feet.
inline constexpr std::string_view kHopDust = "HopDust";
}  // namespace names

// Drawing order of the character's parts in its layer, over its ability effects.
inline constexpr int kCharacterOrder = 5;

// Gives the character's figure object its parts (the body with the face, the two sprout
// leaves, the feet and the little arms), each where the stock motions expect it, and puts a
// shadow under the character that stays on the ground while the figure hops. The character's
// object becomes a depth group: the figure is drawn at the character's own height.
// Over whatever covers them, the leaves are drawn again faded, so the character reads through a
// hazard that stands on them.
void BuildCharacterFigure(engine::Engine& e, engine::SceneObject& character,
                          engine::SceneObject& figure);

// The ring put on what killed the character, hidden: a dark band under a bright one, so it shows
// on every ground and hazard.
engine::SceneObject& BuildDeathMark(engine::Engine& e, engine::SceneObject& parent);

// The character's effects: the hop's dust.
void BuildCharacterTemplates(engine::Engine& e, Templates& templates);

}  // namespace content
