#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/ScenePanels.h"
#include "host/uikit/TextMeasure.h"

namespace render {
class Renderer;
struct Image;
}  // namespace render

namespace content::panels {

// What a text must reach against what is drawn behind it; under high contrast, more.
constexpr float kLeastContrast = 4.5f;
constexpr float kLeastHighContrast = 7.f;
// A text shrunk to fit a longer language keeps at least this share of its size.
constexpr float kLeastShrink = 0.75f;
// Canvas units between the face of a card (inside its rim) and what it holds.
constexpr float kCardMargin = 12.f;

// The texts of every locale: locale code -> key -> text, from the locales folder (a plural
// entry by its longest form).
using LocaleTexts = std::map<std::string, std::map<std::string, std::string, std::less<>>>;
LocaleTexts ReadLocaleTexts(const std::string& folder);

// One text as the check sizes it: how large it is drawn against its size at the normal text
// size (1.5 is the whole of 150 %).
struct TextGrowth {
    std::string where;   // "FILE:LINE"
    std::string locale;  // "" for a text shown as is in every language
    std::string text;
    float grown = 1.f;
    std::string even;  // its label's "even" group, drawn at the group's smallest
};

struct LayoutCheck {
    engine::Vec2 screen{1080.f, 1920.f};  // window size in pixels
    // Sizes a text in canvas units; the real font's when given, else the estimate.
    uikit::TextMeasurer measure;
    const LocaleTexts* locales = nullptr;
    // Draws the panel to measure each text against what is drawn behind it; without one the
    // contrast is not measured. Its play area must be the check's window size.
    render::Renderer* renderer = nullptr;
    // What the game draws behind a canvas (by its name) that has no card of its own: the world
    // of the scene it is shown in. Without one a panel is drawn over the clear colour.
    std::map<std::string, const render::Image*, std::less<>> backdrops;
    // The player's text size the texts are measured at (the drawing follows uikit's own).
    float textScale = 1.f;
    // The language the contrast is measured in.
    std::string contrastLocale = "en";
    // Drawn with every text on its plate, and held to `leastContrast` there.
    bool highContrast = false;
    float leastContrast = kLeastContrast;
    // Given: the panel is drawn once in every language and handed here (a file name's stem
    // and the picture), for a person to look at.
    std::function<void(const std::string& name, const render::Image& picture)> keepDrawing;
    // Given: every text checked is added here, with the size it is drawn at.
    std::vector<TextGrowth>* growth = nullptr;
};

// The texts that reach `least` of their normal size, per locale, a text shown as is counted
// in every one: locale -> {reached, all}.
std::map<std::string, std::pair<int, int>> GrowthShares(const std::vector<TextGrowth>& growth,
                                                        const std::vector<std::string>& locales,
                                                        float least);

// A box of pixels, rows from the top, ends excluded.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TextContrast {
    float ratio = 1.f;    // what nine in ten of the glyphs' pixels reach against what is behind
    int glyphPixels = 0;  // the pixels the text covers for the most part
};

// The contrast of one text, from four drawings of the same frame: as it is (`shown`), without
// the text (`behind`), and with the text drawn black and white (which tells, whatever is
// behind, how much of each pixel the glyphs cover). Only the box is read. The glyphs' pixels
// are those covered three quarters or more; each compares its drawn luminance with what is
// behind it (the contrast ratio of relative luminances), and the ratio reached by nine in ten
// of them is the text's: a few pixels over a busy picture do not fail a text, half of it lost
// over the same colour does.
TextContrast MeasureTextContrast(const render::Image& shown, const render::Image& behind,
                                 const render::Image& black, const render::Image& white,
                                 PixelBox box);
// The contrast ratio of two 0xRRGGBB colours (1 to 21).
float ContrastRatio(std::uint32_t rgbA, std::uint32_t rgbB);

// Builds the panel (and the panel it sits in) alone at the check's window size and reports,
// a line each as "FILE:LINE: what": an element outside its parent that is not marked
// "outside", two siblings that overlap where neither is marked "overlap" (stretched
// backgrounds excepted), a text that does not fit its box in some locale, is cut by the screen
// or an element it sits in, shrinks below its readable size, comes closer than the margin to
// the edge of its card, or (with a renderer) stands out less than the least contrast.
std::vector<std::string> CheckLayout(const PanelLibrary& library, const PanelFile& file,
                                     const LayoutCheck& check);

}  // namespace content::panels
