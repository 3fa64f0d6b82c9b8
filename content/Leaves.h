#pragma once

#include <memory>

#include "host/anim/Animator.h"
#include "host/anim/AnimatorDefinition.h"
#include "host/engine/Engine.h"

namespace content {

// The scene transition: big leaves that tumble in over the screen and blow away again, over a
// veil of the forest's darkest green. One boolean, "Appearing": true covers, false uncovers.
// Covering takes just under the scene loader's 0.8 s, so the screen is shut when the next
// scene loads.
inline constexpr float kLeavesCoverSeconds = 0.75f;
inline constexpr int kLeavesOrder = 100;  // canvas order
inline constexpr float kLeavesUncoverSeconds = 0.7f;

// A scene opened behind the leaves starts covered; the first scene starts open.
std::shared_ptr<const anim::AnimatorDefinition> LeavesAnimation(bool startCovered);

// The transition's canvas, drawn over every other screen, and its animator.
anim::Animator& AddLeaves(engine::Engine& e, bool startCovered);

}  // namespace content
