#pragma once

#include <functional>
#include <string_view>

#include "host/engine/Math.h"

namespace uikit {

// What a label asks of the text renderer to size itself. Sizes come back in the units the
// font size is given in (canvas units for labels).
struct TextQuery {
    std::string_view text;
    std::string_view font;  // "" is the default font
    float fontSize = 40.f;
    float wrapWidth = 0.f;  // above 0: break lines to fit this width
};

using TextMeasurer = std::function<engine::Vec2(const TextQuery&)>;

// The backend with real fonts installs its measure here; until then an estimate stands in.
// Returns the previous measurer.
TextMeasurer SetTextMeasurer(TextMeasurer measurer);
engine::Vec2 MeasureText(const TextQuery& query);
// Moves on whenever the measurer changes, so cached sizes can tell they are stale.
unsigned TextMeasurerGeneration();
// The player's text size, a factor on every label's size (1, 1.25 or 1.5). Changing it moves
// the generation on, so labels measure again.
void SetTextScale(float scale);
float TextScale();
// Width from the characters' typical shapes (narrow, wide, full-width), lines of 1.2 em.
engine::Vec2 EstimateText(const TextQuery& query);

}  // namespace uikit
