#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "host/render/DrawList.h"

namespace text {

// Width of a run of UTF-8 text in the caller's units (pixels for a loaded font).
class Measure {
  public:
    virtual ~Measure() = default;
    virtual float Width(std::string_view run) const = 0;
};

struct LineSpan {
    std::uint32_t begin = 0;  // byte range in the text
    std::uint32_t end = 0;
    float width = 0;
};

// Breaks text into lines at '\n' and, when wrapping with a positive width, between words so each
// line fits; a single word wider than the box is split between characters. Spaces at a wrap are
// dropped. An empty text gives one empty line.
void BreakLines(std::string_view text, bool wrap, float maxWidth, const Measure& measure,
                std::vector<LineSpan>& out);

// Left edge of a line of the given width in a box starting at 0.
float AlignLine(render::HAlign align, float boxWidth, float lineWidth);

// Top edge of a block of the given height in a box whose top is at 0 (y down).
float AlignBlock(render::VAlign align, float boxHeight, float blockHeight);

}  // namespace text
