#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/anim/Skeleton.h"
#include "host/anim/SkeletonData.h"
#include "host/engine/Engine.h"

namespace content {

// The animals of the goal chain, in the chain's order; a goal's `skin` names one of them.
const std::vector<std::string>& AnimalSkins();
bool IsAnimalSkin(std::string_view skin);
// The skin itself when it is an animal's; else one log line naming it and the fox, so a goal
// with a mistyped animal still shows a figure.
std::string KnownAnimal(std::string_view skin);

// An animal's motions: "idle", "ressurection" (shaking itself free and a happy jump), and the
// run cycles "moveLeft", "moveRight", "moveUp", "moveDown", leaning the way it runs. The data
// holds the looks of every animal as skins, so one figure can be reskinned by a goal's `skin`;
// the motions follow the animal's gait (the rabbit and the frog hop, the others run). `height`
// scales the motions to the figure's space: 1 in the world, pixels per unit on a screen.
std::shared_ptr<const anim::SkeletonData> AnimalFigure(const std::string& skin, float height = 1.f);

// An animal's parts under `figure`, whose origin is the ground at its feet: world sprites drawn
// in `layer` from `order` up. Adds the skeleton dressed as `skin` playing "idle" and returns it.
anim::Skeleton& BuildAnimalFigure(engine::Engine& e, engine::SceneObject& figure,
                                  const std::string& skin, int order, int layer);

// The same figure as interface images under the element `figure`, standing on its bottom
// middle, `pixelsPerUnit` canvas units to the figure's unit (the figure is 2 units tall).
anim::Skeleton& BuildAnimalFigureUi(engine::Engine& e, engine::SceneObject& figure,
                                    const std::string& skin, float pixelsPerUnit);

// How tall the figure stands, in its units, ears included.
inline constexpr float kAnimalHeight = 2.f;

}  // namespace content
