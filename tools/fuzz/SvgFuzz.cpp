// Feeds arbitrary text to the picture check that runs before any rasterizer. It must answer
// without crashing, hanging or reading out of bounds, and never pass a picture whose size it
// reads as out of range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/render/SpriteLibrary.h"
#include "host/render/SvgCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view svg(reinterpret_cast<const char*>(data), size);
    render::Vec2 px;
    if (!render::ReadSvgSize(svg, px)) return 0;
    if (render::SvgProblem(svg, px).empty() &&
        !(px.x > 0 && px.y > 0 && px.x <= render::kMaxSvgSide && px.y <= render::kMaxSvgSide))
        std::abort();
    return 0;
}
