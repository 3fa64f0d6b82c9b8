#pragma once

#include <string>
#include <string_view>

#include "host/render/Vec2.h"

namespace render {

// Bounds on what a picture may hold before it goes near a rasterizer, which takes a number past
// a float's range for infinity and then indexes a gradient's colours with a NaN. Both are far
// above the art shipped (its largest number and side are 1920, the backdrop's height).
inline constexpr double kMaxSvgNumber = 1e5;
inline constexpr float kMaxSvgSide = 8192;

// Why the picture must not be rasterized, or empty when it may: a number that is not finite
// (NaN, inf) or past kMaxSvgNumber in any attribute or style, or a document (`size`, in its own
// units) more than kMaxSvgSide a side. Colours, names and references are not numbers.
std::string SvgProblem(std::string_view svg, Vec2 size);

}  // namespace render
