#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A picture whose numbers the rasterizer must never be given (it reads a number past what a
// float holds as infinity, and a gradient made of one indexes its colour table with a NaN),
// or one of the look-alikes that must stay drawn.
struct HostilePicture {
    std::string name;
    std::string svg;
    // What the warning must say of it; empty: it is drawn, with no warning.
    std::string why;
};
inline void PrintTo(const HostilePicture& p, std::ostream* os) {
    *os << p.name;
}

// A 100 x 100 square filled with a radial gradient: `gradient` goes into the gradient's tag,
// `stop` into its first stop's, `size` into the document's.
inline std::string RadialPicture(std::string_view gradient, std::string_view stop = "offset=\"0\"",
                                 std::string_view size = "width=\"100\" height=\"100\"") {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" ") + std::string(size) +
           "><defs><radialGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" " +
           std::string(gradient) + "><stop " + std::string(stop) +
           " stop-color=\"#ffffff\"/><stop offset=\"1\" stop-color=\"#1e3900\"/></radialGradient>"
           "</defs><rect width=\"100\" height=\"100\" fill=\"url(#g)\"/></svg>";
}

inline std::string LinearPicture(std::string_view gradient) {
    return std::string(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
               "<defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" ") +
           std::string(gradient) +
           "><stop offset=\"0\" stop-color=\"#fff\"/><stop offset=\"1\" stop-color=\"#000\"/>"
           "</linearGradient></defs><rect width=\"100\" height=\"100\" fill=\"url(#g)\"/></svg>";
}

inline std::vector<HostilePicture> HostilePictures() {
    const std::string centre = "cx=\"50\" cy=\"50\" r=\"40\"";
    return {
        {"CentreOutOfRange", RadialPicture("cx=\"1e39\" cy=\"50\" r=\"40\""), "\"cx\" holds 1e39"},
        {"RadiusOutOfRange", RadialPicture("cx=\"50\" cy=\"50\" r=\"1E+39\""), "\"r\" holds 1E+39"},
        {"NegativeFocusOutOfRange", RadialPicture(centre + " fx=\"-1e39\""), "\"fx\" holds -1e39"},
        {"LinearEndOutOfRange", LinearPicture("x1=\"0\" y1=\"0\" x2=\"1e39\" y2=\"0\""),
         "\"x2\" holds 1e39"},
        {"TransformOutOfRange", RadialPicture(centre + " gradientTransform=\"translate(1e39)\""),
         "\"gradientTransform\" holds 1e39"},
        {"RotationOutOfRange", RadialPicture(centre + " gradientTransform=\"rotate(1e39)\""),
         "\"gradientTransform\" holds 1e39"},
        {"TransformInfinite", RadialPicture(centre + " gradientTransform=\"scale(inf)\""),
         "\"gradientTransform\" holds inf"},
        {"TransformNaN", RadialPicture(centre + " gradientTransform=\"matrix(NaN 0 0 1 0 0)\""),
         "\"gradientTransform\" holds NaN"},
        {"StopOffsetNaN", RadialPicture(centre, "offset=\"NaN\""), "\"offset\" holds NaN"},
        {"StopOffsetInfinite", RadialPicture(centre, "offset=\"-Infinity\""),
         "\"offset\" holds -Infinity"},
        {"StopStyleOutOfRange", RadialPicture(centre, "offset=\"0\" style=\"stop-opacity:1e39\""),
         "\"style\" holds 1e39"},
        {"StyleSheetOutOfRange",
         "<svg width=\"100\" height=\"100\"><style>.a1 { fill: #1e3900; stroke-width: 1e39 }"
         "</style><rect class=\"a1\" width=\"100\" height=\"100\"/></svg>",
         "\"style\" holds 1e39"},
        {"PathPointAbsurd",
         "<svg width=\"100\" height=\"100\"><path d=\"M0 0L9e9 50L0 100Z\"/></svg>",
         "\"d\" holds 9e9"},
        {"WidthOutOfRange", RadialPicture(centre, "offset=\"0\"", "width=\"1e39\" height=\"100\""),
         "\"width\" holds 1e39"},
        {"WidthHuge", RadialPicture(centre, "offset=\"0\"", "width=\"100000000\" height=\"100\""),
         "\"width\" holds 100000000"},
        {"DocumentTooWide", RadialPicture(centre, "offset=\"0\"", "width=\"20000\" height=\"100\""),
         "20000 x 100 units"},
        {"ViewBoxTooLarge", RadialPicture(centre, "offset=\"0\"", "viewBox=\"0 0 50000 50000\""),
         "50000 x 50000 units"},
        // Look-alikes: colours, names, words and notes that only look like those numbers.
        {"ColoursAndNamesThatLookLikeNumbers",
         "<svg width=\"100\" height=\"100\"><!-- 1e39 NaN --><defs><radialGradient id=\"inf1e39\" "
         "cx=\"50\" "
         "cy=\"50\" r=\"40\" gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" "
         "stop-color=\"#8e9097\"/><stop offset=\"1\" style=\"stop-color:#1E3900\"/>"
         "</radialGradient></defs><rect class=\"nan\" width=\"100\" height=\"100\" "
         "fill=\"url(#inf1e39)\" font-family=\"Infinity Sans\" "
         "style=\"font-family: Infinity; fill: #8e9097\"/><style>.n1e39 { fill: #000 }</style>"
         "</svg>",
         ""},
        {"LargestShippedSizeAndSmallExponents",
         RadialPicture("cx=\"5e1\" cy=\"50\" r=\"4.0e+1\" fx=\"1e-3\"", "offset=\"0\"",
                       "width=\"1080\" height=\"1920\""),
         ""},
    };
}

}  // namespace testsupport
